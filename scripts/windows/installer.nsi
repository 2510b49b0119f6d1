; The per-user installer of the Windows suite, made by installer.sh:
;   makensis -DVERSION=1.0.0 -DPACKAGE=DIR -DICONS=DIR -DLISTS=DIR -DOUTFILE=EXE installer.nsi
; PACKAGE is the unpacked zip folder; LISTS holds files.nsh and unfiles.nsh, the File and Delete
; lines for exactly its files, so that the uninstaller removes what was installed and nothing
; a user may have put beside it.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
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
VIAddVersionKey /LANG=0 "LegalCopyright" "2026 Velmor developers"

!define MUI_ICON "${ICONS}\velmor-runner.ico"
!define MUI_UNICON "${ICONS}\velmor-runner.ico"
!define MUI_ABORTWARNING

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\velmor_prog.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README-windows.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the fallback; Windows' own language picks German where it is German.
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

LangString Running ${LANG_GERMAN} "Velmor läuft noch ($R3 in $INSTDIR).$\r$\nBitte schließen Sie alle Velmor-Programme und wählen Sie Wiederholen."
LangString Running ${LANG_ENGLISH} "Velmor is still running ($R3 in $INSTDIR).$\r$\nPlease close every Velmor program and choose Retry."
LangString Cancelled ${LANG_GERMAN} "Abgebrochen: Velmor läuft noch. Es wurde nichts geändert."
LangString Cancelled ${LANG_ENGLISH} "Cancelled: Velmor is still running. Nothing was changed."
LangString ScriptType ${LANG_GERMAN} "Velmor-Skript"
LangString ScriptType ${LANG_ENGLISH} "Velmor script"

; $R3 = the first program of the suite in $INSTDIR that is running, else "". A running program's
; file cannot be opened for writing, so this catches it wherever it was started from.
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
    IfFileExists "$INSTDIR\$R0" 0 skip
    ClearErrors
    FileOpen $R1 "$INSTDIR\$R0" a
    IfErrors 0 +3
      StrCpy $R3 $R0
      Goto skip
    FileClose $R1
  skip:
    IntCmp $R4 0 0 0 next
FunctionEnd

; Interactive: asks until the suite is closed or the user cancels. Silent: says why on the
; standard error handle (when there is one) and ends with exit code 3. Either way nothing has
; been copied or removed yet.
Function ${un}RequireSuiteClosed
  retry:
    Call ${un}FindRunning
    StrCmp $R3 "" done
    IfSilent silent
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" IDRETRY retry
    Abort "$(Cancelled)"
  silent:
    System::Call 'kernel32::GetStdHandle(i -12) p.r1'
    IntPtrCmp $1 0 quit
    IntPtrCmp $1 -1 quit
    StrCpy $2 "Velmor setup: $R3 is running in $INSTDIR; close the suite and run again. Nothing was changed.$\r$\n"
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

Function DirectoryLeave
  Call RequireSuiteClosed
FunctionEnd

Section "Velmor" Main
  SectionIn RO
  ; Again here: silent installs have no directory page, and a program may have started since.
  Call RequireSuiteClosed
  SetShellVarContext current
  !include "${LISTS}\files.nsh"
  SetOutPath "$INSTDIR\icons"
  File "${ICONS}\velmor-runner.ico"
  File "${ICONS}\velmor-reader.ico"
  File "${ICONS}\velmor-setup.ico"
  File "${ICONS}\velmor-table.ico"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\Velmor Script Runner.lnk" "$INSTDIR\velmor_prog.exe" "" "$INSTDIR\icons\velmor-runner.ico"
  CreateShortcut "${MENU}\Velmor Number Reader.lnk" "$INSTDIR\tamrix.exe" "" "$INSTDIR\icons\velmor-reader.ico"
  CreateShortcut "${MENU}\Velmor Table Setup.lnk" "$INSTDIR\config.exe" "" "$INSTDIR\icons\velmor-setup.ico"
  CreateShortcut "${MENU}\Velmor Practice Table.lnk" "$INSTDIR\velmor_table.exe" "" "$INSTDIR\icons\velmor-table.ico"
  CreateShortcut "${MENU}\Velmor entfernen.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKCU "Software\Classes\.cr" "" "${PROGID}"
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "$(ScriptType)"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\icons\velmor-runner.ico"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\velmor_prog.exe" "%1"'
  ; SHCNE_ASSOCCHANGED, SHCNF_IDLIST: Explorer shows the new icon without a restart.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "Velmor"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "Velmor developers"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\icons\velmor-runner.ico"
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

; Removes the files, shortcuts and keys the installer made, and only those: the settings
; (HKCU\Software\velmor2) and the game logs belong to the user and stay.
Section "Uninstall"
  Call un.RequireSuiteClosed
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\icons\velmor-runner.ico"
  Delete "$INSTDIR\icons\velmor-reader.ico"
  Delete "$INSTDIR\icons\velmor-setup.ico"
  Delete "$INSTDIR\icons\velmor-table.ico"
  RMDir "$INSTDIR\icons"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"

  Delete "${MENU}\Velmor Script Runner.lnk"
  Delete "${MENU}\Velmor Number Reader.lnk"
  Delete "${MENU}\Velmor Table Setup.lnk"
  Delete "${MENU}\Velmor Practice Table.lnk"
  Delete "${MENU}\Velmor entfernen.lnk"
  RMDir "${MENU}"

  ; .cr stays with another program that took it over since.
  ReadRegStr $0 HKCU "Software\Classes\.cr" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegValue HKCU "Software\Classes\.cr" ""
  DeleteRegKey /ifempty HKCU "Software\Classes\.cr"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKCU "${UNINST_KEY}"
SectionEnd
