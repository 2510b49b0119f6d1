; The per-user installer of the Windows suite, made by installer.sh:
;   makensis -DVERSION=1.0.0 -DPACKAGE=DIR -DGRAPHICS=DIR -DLISTS=DIR -DOUTFILE=EXE installer.nsi
; PACKAGE is the unpacked zip folder; GRAPHICS holds setup.ico and welcome.bmp; LISTS holds
; files.nsh and unfiles.nsh, the File and Delete lines for exactly its files, so that the
; uninstaller removes what was installed and nothing a user may have put beside it.
;
; One installation at a time: an existing one (found through its uninstall entry) is removed by
; its own uninstaller before the new files go in, in the same folder (an upgrade: files the old
; version had and this one has not go with it) or in another one (after saying so). An
; uninstaller removes the Start menu entries, the .cr type and the uninstall entry only while
; the uninstall entry names its own folder.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetCompressorDictSize 64

ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmor"
!define PROGID "Velmor.Script"
!define MENU "$SMPROGRAMS\Velmor"

Name "Velmor"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Velmor"
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
BrandingText "Velmor ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Velmor"
VIAddVersionKey /LANG=0 "FileDescription" "Velmor Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 The Velmor developers (MIT licence)"

Var OldDir      ; the folder of the installation found, "" when there is none
Var OldVersion
Var Replaces    ; the welcome page's sentence about it

!define MUI_ICON "${GRAPHICS}\setup.ico"
!define MUI_UNICON "${GRAPHICS}\setup.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${GRAPHICS}\welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${GRAPHICS}\welcome.bmp"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${PACKAGE}\LICENSE"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\velmor_prog.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README-windows.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for every system that is not German: the pages, the messages
; and NSIS's own buttons all come from the same language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString WelcomeTitle ${LANG_ENGLISH} "Velmor ${VERSION}"
LangString WelcomeTitle ${LANG_GERMAN} "Velmor ${VERSION}"
LangString WelcomeText ${LANG_ENGLISH} "This installs Velmor ${VERSION} for you alone, without administrator rights: the script runner, the number reader, the table setup tool and the practice table.$\r$\n$\r$\nClick Next to continue.$\r$\n$\r$\n$Replaces"
LangString WelcomeText ${LANG_GERMAN} "Velmor ${VERSION} wird nur für Sie installiert, ohne Administratorrechte: Skriptausführung, Zahlenleser, Tischeinrichtung und Übungstisch.$\r$\n$\r$\nKlicken Sie auf Weiter, um fortzufahren.$\r$\n$\r$\n$Replaces"
LangString Replaces ${LANG_ENGLISH} "It replaces Velmor $OldVersion in $OldDir; your settings and game logs stay."
LangString Replaces ${LANG_GERMAN} "Es ersetzt Velmor $OldVersion in $OldDir; Ihre Einstellungen und Spielprotokolle bleiben erhalten."
LangString MoveAway ${LANG_ENGLISH} "Velmor $OldVersion is installed in $OldDir.$\r$\n$\r$\nSetup will remove it there (your settings and game logs stay) and install Velmor ${VERSION} into $INSTDIR."
LangString MoveAway ${LANG_GERMAN} "Velmor $OldVersion ist in $OldDir installiert.$\r$\n$\r$\nDas Setup entfernt es dort (Ihre Einstellungen und Spielprotokolle bleiben erhalten) und installiert Velmor ${VERSION} in $INSTDIR."
LangString Removing ${LANG_ENGLISH} "Removing Velmor $OldVersion from $OldDir"
LangString Removing ${LANG_GERMAN} "Velmor $OldVersion wird aus $OldDir entfernt"
LangString RemoveFailed ${LANG_ENGLISH} "Velmor $OldVersion in $OldDir could not be removed (exit code $0). Nothing was installed."
LangString RemoveFailed ${LANG_GERMAN} "Velmor $OldVersion in $OldDir konnte nicht entfernt werden (Exit-Code $0). Es wurde nichts installiert."
LangString Running ${LANG_ENGLISH} "Velmor is still running ($R3 in $R5).$\r$\nPlease close every Velmor program and choose Retry."
LangString Running ${LANG_GERMAN} "Velmor läuft noch ($R3 in $R5).$\r$\nBitte schließen Sie alle Velmor-Programme und wählen Sie Wiederholen."
LangString Cancelled ${LANG_ENGLISH} "Cancelled: Velmor is still running. Nothing was changed."
LangString Cancelled ${LANG_GERMAN} "Abgebrochen: Velmor läuft noch. Es wurde nichts geändert."
LangString NotOwner ${LANG_ENGLISH} "The Start menu entries and the .cr type belong to the installation in $0: left as they are."
LangString NotOwner ${LANG_GERMAN} "Die Startmenü-Einträge und der Dateityp .cr gehören zur Installation in $0 und bleiben."
LangString ScriptType ${LANG_ENGLISH} "Velmor script"
LangString ScriptType ${LANG_GERMAN} "Velmor-Skript"
LangString AppsName ${LANG_ENGLISH} "Velmor Roulette Suite"
LangString AppsName ${LANG_GERMAN} "Velmor Roulette-Suite"
LangString LinkRunner ${LANG_ENGLISH} "Velmor Script Runner"
LangString LinkRunner ${LANG_GERMAN} "Velmor Skriptausführung"
LangString LinkReader ${LANG_ENGLISH} "Velmor Number Reader"
LangString LinkReader ${LANG_GERMAN} "Velmor Zahlenleser"
LangString LinkSetup ${LANG_ENGLISH} "Velmor Table Setup"
LangString LinkSetup ${LANG_GERMAN} "Velmor Tischeinrichtung"
LangString LinkTable ${LANG_ENGLISH} "Velmor Practice Table"
LangString LinkTable ${LANG_GERMAN} "Velmor Übungstisch"
LangString LinkUninstall ${LANG_ENGLISH} "Uninstall Velmor"
LangString LinkUninstall ${LANG_GERMAN} "Velmor entfernen"

; Every Start menu name any version used, in either language: an entry of the other language
; (or of an older version) must not stay behind.
!macro DELETE_LINKS
  !insertmacro DELETE_LINK "Velmor Script Runner"
  !insertmacro DELETE_LINK "Velmor Number Reader"
  !insertmacro DELETE_LINK "Velmor Table Setup"
  !insertmacro DELETE_LINK "Velmor Practice Table"
  !insertmacro DELETE_LINK "Uninstall Velmor"
  !insertmacro DELETE_LINK "Velmor Skriptausführung"
  !insertmacro DELETE_LINK "Velmor Zahlenleser"
  !insertmacro DELETE_LINK "Velmor Tischeinrichtung"
  !insertmacro DELETE_LINK "Velmor Übungstisch"
  !insertmacro DELETE_LINK "Velmor entfernen"
!macroend
!macro DELETE_LINK name
  Delete "${MENU}\${name}.lnk"
!macroend

; $R3 = the first program of the suite in the folder $R5 that is running, else "". A running
; program's file cannot be opened for writing, so this catches it wherever it was started from.
!macro FIND_RUNNING un
Function ${un}FindRunning
  StrCpy $R3 ""
  Push "velmor_table.exe"
  Push "config.exe"
  Push "tamrix.exe"
  Push "velmor_prog.exe"
  StrCpy $R4 4
  next:
    Pop $R0
    IntOp $R4 $R4 - 1
    StrCmp $R3 "" 0 skip
    IfFileExists "$R5\$R0" 0 skip
    ClearErrors
    FileOpen $R1 "$R5\$R0" a
    IfErrors 0 +3
      StrCpy $R3 $R0
      Goto skip
    FileClose $R1
  skip:
    IntCmp $R4 0 0 0 next
FunctionEnd

; The suite closed in the folder $R5. Interactive: asks until it is closed, or says that
; nothing was changed and ends when the user cancels. Silent: says why on the standard error
; handle (when there is one) and ends with exit code 3. Either way nothing has been copied or
; removed yet.
Function ${un}RequireClosedIn
  retry:
    Call ${un}FindRunning
    StrCmp $R3 "" done
    IfSilent silent
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" IDRETRY retry
    MessageBox MB_OK|MB_ICONINFORMATION "$(Cancelled)"
    SetErrorLevel 3
    Quit
  silent:
    System::Call 'kernel32::GetStdHandle(i -12) p.r1'
    IntPtrCmp $1 0 quit
    IntPtrCmp $1 -1 quit
    StrCpy $2 "Velmor setup: $R3 is running in $R5; close the suite and run again. Nothing was changed.$\r$\n"
    StrLen $3 $2
    System::Call 'kernel32::WriteFile(p r1, m r2, i r3, *i .r4, p 0)'
  quit:
    SetErrorLevel 3
    Quit
  done:
FunctionEnd
!macroend
!insertmacro FIND_RUNNING ""
!insertmacro FIND_RUNNING "un."

; The new folder and the old installation's.
Function RequireSuiteClosed
  StrCpy $R5 $INSTDIR
  Call RequireClosedIn
  StrCmp $OldDir "" done
  StrCpy $R5 $OldDir
  Call RequireClosedIn
  done:
FunctionEnd

Function .onInit
  SetShellVarContext current
  ReadRegStr $OldDir HKCU "${UNINST_KEY}" "InstallLocation"
  ReadRegStr $OldVersion HKCU "${UNINST_KEY}" "DisplayVersion"
  ; An entry without its uninstaller is no installation any more.
  StrCmp $OldDir "" +3
  IfFileExists "$OldDir\Uninstall.exe" +2
    StrCpy $OldDir ""
  StrCpy $Replaces ""
  StrCmp $OldDir "" +2
    StrCpy $Replaces "$(Replaces)"
FunctionEnd

Function DirectoryLeave
  Call RequireSuiteClosed
  StrCmp $OldDir "" done
  StrCmp $OldDir $INSTDIR done
  MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(MoveAway)" IDOK done
  Abort  ; back to the folder choice
  done:
FunctionEnd

; The old installation goes by its own uninstaller and its own list of files, run from a copy
; so that it can remove itself and its folder too.
Function RemoveOldCopy
  DetailPrint "$(Removing)"
  InitPluginsDir
  CopyFiles /SILENT "$OldDir\Uninstall.exe" "$PLUGINSDIR\old-uninstall.exe"
  ClearErrors
  ExecWait '"$PLUGINSDIR\old-uninstall.exe" /S _?=$OldDir' $0
  IfErrors failed
  IntCmp $0 0 0 failed failed
  Delete "$PLUGINSDIR\old-uninstall.exe"
  RMDir "$OldDir"
  Return
  failed:
    Delete "$PLUGINSDIR\old-uninstall.exe"
    IfSilent +2
    MessageBox MB_OK|MB_ICONSTOP "$(RemoveFailed)"
    SetErrorLevel 4
    Quit
FunctionEnd

Section "Velmor" Main
  SectionIn RO
  ; Again here: silent installs have no directory page, and a program may have started since.
  Call RequireSuiteClosed
  SetShellVarContext current
  StrCmp $OldDir "" +2
    Call RemoveOldCopy
  !include "${LISTS}\files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "${MENU}"
  !insertmacro DELETE_LINKS
  CreateShortcut "${MENU}\$(LinkRunner).lnk" "$INSTDIR\velmor_prog.exe" "" "$INSTDIR\velmor_prog.exe" 0
  CreateShortcut "${MENU}\$(LinkReader).lnk" "$INSTDIR\tamrix.exe" "" "$INSTDIR\tamrix.exe" 0
  CreateShortcut "${MENU}\$(LinkSetup).lnk" "$INSTDIR\config.exe" "" "$INSTDIR\config.exe" 0
  CreateShortcut "${MENU}\$(LinkTable).lnk" "$INSTDIR\velmor_table.exe" "" "$INSTDIR\velmor_table.exe" 0
  CreateShortcut "${MENU}\$(LinkUninstall).lnk" "$INSTDIR\Uninstall.exe" "" "$INSTDIR\Uninstall.exe" 0

  WriteRegStr HKCU "Software\Classes\.cr" "" "${PROGID}"
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "$(ScriptType)"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\velmor_prog.exe",0'
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\velmor_prog.exe" "%1"'
  ; SHCNE_ASSOCCHANGED, SHCNF_IDLIST: Explorer shows the new icon without a restart.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "$(AppsName)"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "The Velmor developers"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" '"$INSTDIR\velmor_prog.exe",0'
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Removes the files the installer put into its folder and, while the uninstall entry names this
; folder, the shortcuts and keys it made: the settings (HKCU\Software\velmor2) and the game logs
; belong to the user and stay.
Section "Uninstall"
  StrCpy $R5 $INSTDIR
  Call un.RequireClosedIn
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  ReadRegStr $0 HKCU "${UNINST_KEY}" "InstallLocation"
  StrCmp $0 "" owner
  StrCmp $0 $INSTDIR owner
  DetailPrint "$(NotOwner)"
  Goto cleaned
  owner:
  !insertmacro DELETE_LINKS
  RMDir "${MENU}"
  ; The type only while it still opens this folder's runner; .cr stays with another program
  ; that took it over since.
  ReadRegStr $1 HKCU "Software\Classes\${PROGID}\shell\open\command" ""
  StrCmp $1 '"$INSTDIR\velmor_prog.exe" "%1"' 0 keys
  ReadRegStr $1 HKCU "Software\Classes\.cr" ""
  StrCmp $1 "${PROGID}" 0 +2
    DeleteRegValue HKCU "Software\Classes\.cr" ""
  DeleteRegKey /ifempty HKCU "Software\Classes\.cr"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  keys:
  DeleteRegKey HKCU "${UNINST_KEY}"
  cleaned:

  ; Run without _?=, NSIS starts this uninstaller from a copy in %TEMP%\~nsu*.tmp, which it
  ; cannot delete while it runs: a hidden command prompt removes it once this process is gone.
  ${GetFileName} "$EXEDIR" $1
  StrCpy $1 $1 4
  StrCmp $1 "~nsu" 0 copy_done
    SetOutPath "$TEMP"  ; the prompt's working folder, which must not be the one it removes
    ExecShell "open" "$SYSDIR\cmd.exe" '/d /c for /l %i in (1,1,30) do (ping -n 2 127.0.0.1 >nul & rd /s /q "$EXEDIR" 2>nul & if not exist "$EXEDIR" exit)' SW_HIDE
  copy_done:
SectionEnd
