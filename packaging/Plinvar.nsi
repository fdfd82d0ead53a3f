; The per-user installer of Plinvar.scr (makensis 3.08, 64-bit Unicode): into a folder the user
; owns, so the module can save its Plinvar.ini beside itself; Plinvar becomes the screen saver
; and the one chosen before is kept in the uninstall entry, to be given back on uninstall.
; scripts/package.sh passes VERSION, SCR (the release module) and OUTFILE, the last two as full
; paths: makensis works in the script's own folder.
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION | SCR | OUTFILE
  !error "makensis -DVERSION=x.y.z -DSCR=path/Plinvar.scr -DOUTFILE=path/setup.exe Plinvar.nsi"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Plinvar"
!define DESKTOP_KEY "Control Panel\Desktop"
; The class of every top-level window of the module: its saver window and its dialog.
!define FORM_CLASS "Plinvar_Form"
!define PUBLISHER "The Plinvar authors"

Name "Plinvar"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Plinvar"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Plinvar ${VERSION}"

!include MUI2.nsh
!include LogicLib.nsh

!define MUI_ICON "../resources/Plinvar.ico"
!define MUI_UNICON "../resources/Plinvar.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(Settings_Open_Text)"
!define MUI_FINISHPAGE_RUN_FUNCTION Settings_Open

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one of a system that speaks neither: English, as the module's own
; texts are English wherever the UI language is not Japanese.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString Settings_Open_Text ${LANG_ENGLISH} "Open the screen saver settings"
LangString Settings_Open_Text ${LANG_JAPANESE} "スクリーン セーバーの設定を開く"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Plinvar"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Plinvar ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright the Plinvar authors"

; Asks every module running from the install folder to close (WM_CLOSE: the saver and the
; dialog close as on any other close) and waits a while for each: a running module holds its
; file, which an upgrade replaces and an uninstall removes.
!macro Savers_Close_Function prefix
Function ${prefix}Savers_Close
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R0 0
  ${Do}
    FindWindow $R0 "${FORM_CLASS}" "" 0 $R0
    ${IfThen} $R0 == 0 ${|} ${ExitDo} ${|}
    System::Call 'user32::GetWindowThreadProcessId(p R0, *i .R1)'
    ; PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE
    System::Call 'kernel32::OpenProcess(i 0x101000, i 0, i R1) p .R2'
    ${If} $R2 != 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p R2, i 0, w .R3, *i ${NSIS_MAX_STRLEN})'
      ${If} $R3 == "$INSTDIR\Plinvar.scr"
        System::Call 'user32::PostMessageW(p R0, i 0x10, p 0, p 0)'
        System::Call 'kernel32::WaitForSingleObject(p R2, i 15000) i .R1'
        ; Gone: the window handle went with it, so the search starts again from the top.
        ${IfThen} $R1 == 0 ${|} StrCpy $R0 0 ${|}
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p R2)'
    ${EndIf}
  ${Loop}
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro Savers_Close_Function ""
!insertmacro Savers_Close_Function "un."

Function Settings_Open
  ; As the shell's Install verb of a .scr does: the settings open with this module chosen.
  Exec '"$SYSDIR\rundll32.exe" desk.cpl,InstallScreenSaver $INSTDIR\Plinvar.scr'
FunctionEnd

Section "Plinvar"
  SetOutPath "$INSTDIR"
  Call Savers_Close
  ; Plinvar.ini is the user's and is never part of the package: an upgrade leaves it as it is.
  File "/oname=Plinvar.scr" "${SCR}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The saver chosen before is kept once: installing again over this install keeps the one
  ; chosen before the first.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 != "$INSTDIR\Plinvar.scr"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "PreviousScreenSaver" $0
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\Plinvar.scr"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Plinvar"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Plinvar.scr,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  SectionGetSize 0 $1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Call un.Savers_Close
  ; The saver chosen before comes back only where Plinvar is still the chosen one; with none
  ; before, none is chosen (the module is about to go).
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "$INSTDIR\Plinvar.scr"
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ${If} $1 == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $1
    ${EndIf}
  ${EndIf}
  Delete "$INSTDIR\Plinvar.scr"
  Delete "$INSTDIR\Plinvar.ini"
  Delete "$INSTDIR\Uninstall.exe"
  ; Not recursive: whatever else the user put in the folder stays, and the folder with it.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
