@echo off
rem Registers TickvaneXP.dll as a taskbar band for every user. Run it from an elevated
rem command prompt ("Run as administrator").
setlocal
net session >nul 2>&1
if errorlevel 1 (
    echo Tickvane: registering needs administrator rights.
    echo Open a command prompt with "Run as administrator" and run install.cmd again.
    exit /b 1
)
set "DLL=%~dp0TickvaneXP.dll"
if not exist "%DLL%" set "DLL=%~dp0build\win64\TickvaneXP.dll"
if not exist "%DLL%" (
    echo Tickvane: TickvaneXP.dll was not found next to install.cmd or in build\win64.
    exit /b 1
)
regsvr32 /s "%DLL%"
if errorlevel 1 (
    echo Tickvane: registering "%DLL%" failed, regsvr32 exit code %errorlevel%.
    exit /b 1
)
echo Tickvane is registered from "%DLL%".
echo Right-click the taskbar, open Toolbars and choose Tickvane XP to show the clock.
exit /b 0
