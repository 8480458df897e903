@echo off
rem Unregisters TickvaneXP.dll. Run it from an elevated command prompt ("Run as administrator").
setlocal
net session >nul 2>&1
if errorlevel 1 (
    echo Tickvane: unregistering needs administrator rights.
    echo Open a command prompt with "Run as administrator" and run uninstall.cmd again.
    exit /b 1
)
set "DLL=%~dp0TickvaneXP.dll"
if not exist "%DLL%" set "DLL=%~dp0build\win64\TickvaneXP.dll"
if not exist "%DLL%" (
    echo Tickvane: TickvaneXP.dll was not found next to uninstall.cmd or in build\win64.
    exit /b 1
)
regsvr32 /u /s "%DLL%"
if errorlevel 1 (
    echo Tickvane: unregistering "%DLL%" failed, regsvr32 exit code %errorlevel%.
    exit /b 1
)
echo Tickvane is unregistered.
echo Explorer keeps the DLL loaded until it restarts: restart Explorer, or sign out and in,
echo before you delete or replace TickvaneXP.dll.
exit /b 0
