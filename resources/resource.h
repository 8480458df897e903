// Resource identifiers of TickvaneXP.dll, shared by the resource scripts and the code.
#pragma once

#define IDS_PROJNAME 100
#define IDR_TICKVANE 102            // REGISTRY script
#define IDD_TICKVANE_DIALOG 104     // band window
#define IDD_CLOCK_OPTIONS 105       // options dialog (and its dialog-initialisation data)
#define IDD_TOOLTIP 203             // break reminder popup

// Options dialog controls
#define IDC_FORMAT 202
#define IDC_FIELD_HELP 205
#define IDC_APPLY 206
#define IDC_ALIGNMENT 207
#define IDC_TRACK_WORKING_TIME 209
#define IDC_MAX_MINUTES 210
#define IDC_MAX_MINUTES_SPIN 211
#define IDC_MAX_MINUTES_LABEL 212
#define IDC_BOLD_TEXT 213
#define IDC_SHADOW_TEXT 214

// Break reminder popup
#define IDC_TOOLTIP_TEXT 208
