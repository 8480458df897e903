#include "window/TickvaneDlg.h"

// Placeholders until the working-time tracker lands.
void CTickvaneDlg::ResetWorkingTime() { m_dtWorkStart.status = TimeStatus::Invalid; }

void CTickvaneDlg::CheckWorkingTime() {}

void CTickvaneDlg::ShowBreakWarning(const DateTimeSpan&) {}
