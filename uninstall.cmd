@echo off
rem Removes Tickvane: unregisters TickvaneXP.dll and deletes it from %ProgramFiles%\Tickvane.
rem Start it with a right click on uninstall.cmd, "Run as administrator".
setlocal EnableExtensions DisableDelayedExpansion
set "SCRIPT=%~f0"
set "SCRIPT_DIR=%~dp0"
set "TARGET_DIR=%ProgramFiles%\Tickvane"
set "TARGET=%ProgramFiles%\Tickvane\TickvaneXP.dll"
set "SERVER_KEY=HKCR\CLSID\{4B431BA1-0042-4D6C-B761-37CE3A5921DC}\InprocServer32"
call :Uninstall
set "RESULT=%ERRORLEVEL%"
call :PauseWhenStartedFromExplorer
exit /b %RESULT%

:Uninstall
call :CheckWindows
if errorlevel 1 exit /b 1
net session >nul 2>&1
if errorlevel 1 (
    echo Removing Tickvane needs administrator rights.
    echo Right-click uninstall.cmd and choose "Run as administrator".
    exit /b 1
)
set "REGISTERED="
reg query "%SERVER_KEY%" >nul 2>&1
if not errorlevel 1 set "REGISTERED=1"
if not defined REGISTERED if not exist "%TARGET%" (
    echo Tickvane is not installed on this computer: there is nothing to remove.
    exit /b 0
)
if not defined REGISTERED goto :DeleteFiles

rem Any copy of the DLL removes the registration, wherever it was registered from.
set "DLL=%TARGET%"
if not exist "%DLL%" set "DLL=%SCRIPT_DIR%TickvaneXP.dll"
if not exist "%DLL%" (
    echo Tickvane is registered, but TickvaneXP.dll is neither in "%TARGET_DIR%" nor
    echo beside uninstall.cmd. Unpack the Tickvane zip again and run its uninstall.cmd.
    exit /b 1
)
regsvr32 /u /s "%DLL%"
set "CODE=%ERRORLEVEL%"
if not "%CODE%"=="0" (
    echo Unregistering Tickvane failed: regsvr32 ended with code %CODE%.
    exit /b 1
)
echo Tickvane is unregistered.

:DeleteFiles
if exist "%TARGET%" del /f /q "%TARGET%" >nul 2>&1
if exist "%TARGET%" goto :InUse
if exist "%TARGET_DIR%\" rd "%TARGET_DIR%" >nul 2>&1
echo Tickvane is removed from this computer. Your settings stay in the registry:
echo README.txt says where.
if exist "%TARGET_DIR%\" echo The folder "%TARGET_DIR%" holds other files and stays.
exit /b 0

:InUse
echo "%TARGET%" is still in use, most likely by Explorer,
echo so it cannot be deleted yet. If the clock is still on the taskbar, it goes when
echo Explorer restarts. To finish:
echo   1. Restart Explorer: in Task Manager ^(Ctrl+Shift+Esc^) right-click
echo      Windows Explorer and choose Restart. Or sign out and sign in again.
echo   2. Run uninstall.cmd again, or delete the folder "%TARGET_DIR%".
exit /b 0

:CheckWindows
rem A 32-bit program's cmd.exe sees the 32-bit registry and the 32-bit Program Files folder.
if defined PROCESSOR_ARCHITEW6432 (
    echo uninstall.cmd was started by a 32-bit program, which cannot remove Tickvane.
    echo Right-click uninstall.cmd in File Explorer and choose "Run as administrator".
    exit /b 1
)
if /i "%PROCESSOR_ARCHITECTURE%"=="x86" (
    echo This is 32-bit Windows. Tickvane runs only on 64-bit Windows, so it is not
    echo installed.
    exit /b 1
)
if /i not "%PROCESSOR_ARCHITECTURE%"=="AMD64" (
    echo This Windows runs on %PROCESSOR_ARCHITECTURE%. Tickvane runs only on 64-bit
    echo Windows for Intel and AMD processors, so it is not installed.
    exit /b 1
)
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
