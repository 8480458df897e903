@echo off
rem Installs Tickvane for every user of this computer: copies TickvaneXP.dll into
rem %ProgramFiles%\Tickvane, a folder that only administrators can change, and registers it
rem from there. Every user's Explorer loads the DLL that the registration names, so it must
rem not be a file that a standard user can replace.
rem Start it with a right click on install.cmd, "Run as administrator".
setlocal EnableExtensions DisableDelayedExpansion
set "SCRIPT=%~f0"
set "SCRIPT_DIR=%~dp0"
set "SOURCE=%SCRIPT_DIR%TickvaneXP.dll"
set "TARGET_DIR=%ProgramFiles%\Tickvane"
set "TARGET=%ProgramFiles%\Tickvane\TickvaneXP.dll"
call :Install
set "RESULT=%ERRORLEVEL%"
call :PauseWhenStartedFromExplorer
exit /b %RESULT%

:Install
call :CheckWindows
if errorlevel 1 exit /b 1
net session >nul 2>&1
if errorlevel 1 (
    echo Installing Tickvane needs administrator rights.
    echo Right-click install.cmd and choose "Run as administrator".
    exit /b 1
)
call :NoteWindows11
if not exist "%SOURCE%" (
    echo TickvaneXP.dll is missing from the folder of install.cmd:
    echo     "%SCRIPT_DIR%"
    echo Unpack all files of the Tickvane zip into one folder and run install.cmd
    echo from there.
    exit /b 1
)
rem Started from the installed folder itself: the copy is already in place.
if /i "%SOURCE%"=="%TARGET%" goto :Register
if not exist "%TARGET_DIR%\" mkdir "%TARGET_DIR%"
if not exist "%TARGET_DIR%\" (
    echo The folder "%TARGET_DIR%" could not be made.
    exit /b 1
)
copy /y "%SOURCE%" "%TARGET%" >nul
if errorlevel 1 goto :CopyFailed

:Register
regsvr32 /s "%TARGET%"
set "CODE=%ERRORLEVEL%"
if not "%CODE%"=="0" (
    echo Registering "%TARGET%" failed: regsvr32 ended with code %CODE%.
    echo The file may be damaged: download and unpack the zip again, and run install.cmd
    echo again.
    exit /b 1
)
echo Tickvane is installed in "%TARGET_DIR%".
if defined WINDOWS11 (
    echo The taskbar of Windows 11 will not show it: uninstall.cmd removes it again.
    exit /b 0
)
echo To show the clock, right-click an empty part of the taskbar, open Toolbars and
echo choose Tickvane XP. If it is not listed, open the menu a second time, or restart
echo Explorer.
exit /b 0

:CopyFailed
if not exist "%TARGET%" (
    echo Copying TickvaneXP.dll into "%TARGET_DIR%" failed.
    exit /b 1
)
echo "%TARGET%" is in use, most likely by Explorer,
echo so it cannot be replaced. Nothing was changed. To install this version:
echo   1. Right-click the taskbar, open Toolbars and clear Tickvane XP.
echo   2. Restart Explorer: in Task Manager ^(Ctrl+Shift+Esc^) right-click
echo      Windows Explorer and choose Restart. Or sign out and sign in again.
echo   3. Run install.cmd again, then turn the toolbar on again.
exit /b 1

:CheckWindows
rem A 32-bit program's cmd.exe sees the 32-bit registry and the 32-bit Program Files folder.
if defined PROCESSOR_ARCHITEW6432 (
    echo install.cmd was started by a 32-bit program, which cannot install Tickvane.
    echo Right-click install.cmd in File Explorer and choose "Run as administrator".
    exit /b 1
)
if /i "%PROCESSOR_ARCHITECTURE%"=="x86" (
    echo This is 32-bit Windows. Tickvane runs only on 64-bit Windows.
    exit /b 1
)
if /i not "%PROCESSOR_ARCHITECTURE%"=="AMD64" (
    echo This Windows runs on %PROCESSOR_ARCHITECTURE%. Tickvane runs only on 64-bit
    echo Windows for Intel and AMD processors.
    exit /b 1
)
exit /b 0

:NoteWindows11
rem Windows 11 is build 22000 or later; its taskbar hosts no toolbars.
set "WINDOWS11="
set "BUILD="
for /f "tokens=1,3" %%a in ('reg query "HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion" /v CurrentBuildNumber 2^>nul') do (
    if /i "%%a"=="CurrentBuildNumber" set "BUILD=%%b"
)
if not defined BUILD exit /b 0
if %BUILD% LSS 22000 exit /b 0
set "WINDOWS11=1"
echo This is Windows 11 ^(build %BUILD%^). Its taskbar shows no toolbars, so the clock
echo cannot appear on it. Tickvane is installed anyway.
exit /b 0

:PauseWhenStartedFromExplorer
rem Explorer (a double click, "Run as administrator") runs the script as cmd.exe /c with the
rem script's path, in a window that closes when it ends; a console's own cmd.exe does not.
rem The line is read without its quotes, which could otherwise end the quoting of a path.
rem A cmd.exe without the variable leaves "=" after the second pass.
set "LAUNCH=%CMDCMDLINE:"=%"
set "LAUNCH=%LAUNCH:"=%"
if "%LAUNCH%"=="=" exit /b 0
call set "WITHOUT_SCRIPT=%%LAUNCH:%SCRIPT%=%%"
set "WITHOUT_SWITCH=%LAUNCH: /c =%"
if "%WITHOUT_SCRIPT%"=="%LAUNCH%" exit /b 0
if "%WITHOUT_SWITCH%"=="%LAUNCH%" exit /b 0
echo.
pause
exit /b 0
