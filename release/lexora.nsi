; The Lexora installer: the program into Program Files, whose Lexora.ini keeps each user's
; configuration and learned words in that user's application-data folder; a Start menu entry;
; if chosen, a start with Windows. The uninstaller removes only what was installed.
; release/CMakeLists.txt builds it:
;   makensis -DVERSION=1.20 -DFILES=files.nsh -DOUTFILE=setup.exe -DICON=lexora.ico lexora.nsi
; Silent install: setup.exe /S [/NOAUTOSTART] [/D=folder]; silent uninstall: Uninstall.exe /S

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"
!include "${FILES}"

!define PRODUCT "Lexora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lexora"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The main window's Exit command: Lexora saves its settings and ends.
!define IDM_EXIT 107

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "Quorvane"
VIAddVersionKey "LegalCopyright" "Quorvane"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Lexora shows, under the text caret of any program, the words that begin with the letters you have typed, and types the rest of the word you choose.$\r$\n$\r$\nYour settings and the words Lexora learns are kept in your own application-data folder; uninstalling leaves them there.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running Lexora is asked to end, as by its Exit command, so that its files can be replaced
; or removed; it is given up to ten seconds to end its process.
!define SYNCHRONIZE 0x00100000
!macro CLOSE_LEXORA_FUNCTION un
Function ${un}CloseLexora
  StrCpy $1 0
  ${Do}
    FindWindow $0 "LEXORA" ""
    ${If} $0 = 0
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i 0 r2)'
    System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r2) p .r3'
    SendMessage $0 ${WM_COMMAND} ${IDM_EXIT} 0 /TIMEOUT=2000
    ${If} $3 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p r3, i 1000)'
      System::Call 'kernel32::CloseHandle(p r3)'
    ${Else}
      Sleep 250
    ${EndIf}
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 10
FunctionEnd
!macroend
!insertmacro CLOSE_LEXORA_FUNCTION ""
!insertmacro CLOSE_LEXORA_FUNCTION "un."

; A library of an earlier install can still be in use after Lexora ended (its hooks mapped
; it into other programs): it is moved aside, to go at the next restart, and the new one is
; written in its place.
!macro LEXORA_MAKE_ROOM file
  Push "${file}"
  Call MakeRoom
!macroend
Function MakeRoom
  Exch $0
  Push $1
  Push $2
  ; A failed write before this one stays known; a delete that fails here is no failure.
  StrCpy $2 0
  ${If} ${Errors}
    StrCpy $2 1
  ${EndIf}
  ${If} ${FileExists} "$0"
    Delete "$0"
    ${If} ${FileExists} "$0"
      GetTempFileName $1 "$INSTDIR"
      Delete "$1"
      Rename "$0" "$1"
      Delete /REBOOTOK "$1"
    ${EndIf}
  ${EndIf}
  ClearErrors
  ${If} $2 = 1
    SetErrors
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Section "Lexora" SecProgram
  SectionIn RO
  Call CloseLexora
  ClearErrors
  !insertmacro LEXORA_INSTALL_FILES
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "Lexora's files could not all be written to $INSTDIR."
  ${EndIf}
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Lexora.exe" "" "$INSTDIR\Lexora.exe" 0 \
    SW_SHOWNORMAL "" "Word prediction for every program"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Lexora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${LEXORA_SIZE_KB}
SectionEnd

Section "Start Lexora with Windows" SecAutostart
  WriteRegStr HKLM "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\Lexora.exe"'
SectionEnd

; Installing again without the start with Windows takes away the entry an earlier install made.
Section "-NoAutostart"
  ${IfNot} ${SectionIsSelected} ${SecAutostart}
    Call RemoveOurRunEntry
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Lexora, its word lists, and a Start menu entry."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAutostart} "Start Lexora whenever someone logs on to Windows."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOAUTOSTART" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecAutostart}
  ${EndIf}
FunctionEnd

; The start with Windows is removed only when it starts this copy.
!macro REMOVE_RUN_ENTRY_FUNCTION un
Function ${un}RemoveOurRunEntry
  ReadRegStr $0 HKLM "${RUN_KEY}" "${PRODUCT}"
  ${If} $0 == '"$INSTDIR\Lexora.exe"'
    DeleteRegValue HKLM "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro REMOVE_RUN_ENTRY_FUNCTION ""
!insertmacro REMOVE_RUN_ENTRY_FUNCTION "un."

; A library that Lexora's hooks mapped into other programs stays in use there for a moment
; after Lexora ends: each file is tried again for up to five seconds, then left to go at the
; next restart.
!macro LEXORA_DELETE file
  Push "${file}"
  Call un.DeleteInstalled
!macroend
Function un.DeleteInstalled
  Exch $0
  Push $1
  StrCpy $1 0
  ${Do}
    Delete "$0"
    ${IfNot} ${FileExists} "$0"
      ${Break}
    ${EndIf}
    Sleep 250
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 20
  ${If} ${FileExists} "$0"
    Delete /REBOOTOK "$0"
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Each user's configuration folder (application data\Lexora: Lexora.ini and the learned word
; lists) and registry settings stay. Only the installed files go; the folder goes only when
; nothing else is left in it.
Section "Uninstall"
  Call un.CloseLexora
  !insertmacro LEXORA_REMOVE_FILES
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Call un.RemoveOurRunEntry
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
