; The Windows installer of the music disk: volmira.exe into Program Files for every
; user, or, chosen on its first page or with /CurrentUser and needing no
; administrator, into the user's own programs folder; a Start-menu entry; an
; uninstaller in Apps & features; the tune files the disk plays opening with it.
; The uninstaller takes away every file, key and type the installer added, and
; leaves a file type another program owns as it found it.
;   makensis -DVERSION=1.0.0 -DEXE=volmira.exe -DICON=volmira.ico -DOUTFILE=setup.exe volmira.nsi
; /S installs or uninstalls silently, for every user unless /CurrentUser is given.

Unicode true
SetCompressor /SOLID lzma

!define PRODUCT "Volmira"
!define PUBLISHER "The Volmira developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PROG_ID "Volmira.Tune"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright 2026 the Volmira developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\volmira.exe"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The tune files the disk plays. Each extension names the disk among the programs
; that open it, and opens with it when no other program owns it.
!macro TUNE_TYPES MACRO
  !insertmacro ${MACRO} .ym
  !insertmacro ${MACRO} .psg
  !insertmacro ${MACRO} .vtx
  !insertmacro ${MACRO} .ay
  !insertmacro ${MACRO} .pt3
  !insertmacro ${MACRO} .stc
!macroend

!macro ADD_TUNE_TYPE EXTENSION
  WriteRegStr SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROG_ID}" ""
  ReadRegStr $0 SHCTX "Software\Classes\${EXTENSION}" ""
  ${If} $0 == ""
    WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "" "${PROG_ID}"
  ${EndIf}
!macroend

!macro REMOVE_TUNE_TYPE EXTENSION
  DeleteRegValue SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 SHCTX "Software\Classes\${EXTENSION}" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue SHCTX "Software\Classes\${EXTENSION}" ""
  ${EndIf}
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}"
!macroend

; Explorer reads the file types again.
!macro TYPES_CHANGED
  System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
!macroend

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Volmira"
  SetOutPath "$INSTDIR"
  File "/oname=volmira.exe" "${EXE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\volmira.exe"

  WriteRegStr SHCTX "Software\Classes\${PROG_ID}" "" "Chip tune"
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\volmira.exe,0"
  ; Several files opened at once reach one disk: each launch after the first hands
  ; its file to the running disk.
  WriteRegStr SHCTX "Software\Classes\${PROG_ID}\shell\open\command" "" \
    '"$INSTDIR\volmira.exe" "%1"'
  !insertmacro TUNE_TYPES ADD_TUNE_TYPE
  WriteRegStr SHCTX "Software\Classes\Applications\volmira.exe\shell\open\command" "" \
    '"$INSTDIR\volmira.exe" "%1"'
  !insertmacro TYPES_CHANGED

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\volmira.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro TUNE_TYPES REMOVE_TUNE_TYPE
  DeleteRegKey SHCTX "Software\Classes\${PROG_ID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\volmira.exe"
  DeleteRegKey /ifempty SHCTX "Software\Classes\Applications"
  !insertmacro TYPES_CHANGED
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  Delete "$INSTDIR\volmira.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
