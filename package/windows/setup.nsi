; The setup program of Qorvane拼音码 (NSIS 3, Modern UI 2), made by the
; package-setup target from the zip's files (package/windows/CMakeLists.txt):
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DSTAGE=... -DICON=... -DFILES=... \
;     -DUNFILES=... -DOUTFILE=... setup.nsi
; Double-clicked it installs for the current user, without administrator
; rights, into %LOCALAPPDATA%\Programs\Qorvane; run elevated, for all users
; into %ProgramFiles%\Qorvane. Switches: /S silent, /CurrentUser,
; /AllUsers, /AddToPath, /D=FOLDER (last). The uninstaller removes what
; the setup wrote, file by file, and leaves anything else in the folder.

; A 64-bit setup, as the programs are: it runs where 32-bit programs
; cannot, and writes the 64-bit views of the registry and Program Files.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include StrFunc.nsh
!include WinMessages.nsh
!include x64.nsh

${StrStr}
${UnStrRep}

!define NAME "Qorvane拼音码"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Qorvane"
!define PATH_ENTRY "$INSTDIR\bin"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir ""
BrandingText "${NAME} ${VERSION}"

Var AllUsers

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\qorvane-pinyin.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one for a Windows whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString SecMainName ${LANG_ENGLISH} "${NAME}"
LangString SecMainName ${LANG_SIMPCHINESE} "${NAME}"
LangString SecPathName ${LANG_ENGLISH} "Put pinyincode on my PATH"
LangString SecPathName ${LANG_SIMPCHINESE} "把 pinyincode 加入 PATH"
LangString WebName ${LANG_ENGLISH} "${NAME} 网页版 (web page)"
LangString WebName ${LANG_SIMPCHINESE} "${NAME} 网页版"
LangString Need64 ${LANG_ENGLISH} "${NAME} needs 64-bit Windows."
LangString Need64 ${LANG_SIMPCHINESE} "${NAME} 需要 64 位 Windows。"
LangString NeedAdmin ${LANG_ENGLISH} "Installing for all users needs administrator rights: run the setup as administrator."
LangString NeedAdmin ${LANG_SIMPCHINESE} "为所有用户安装需要管理员权限：请以管理员身份运行安装程序。"
LangString PathTooLong ${LANG_ENGLISH} "Your PATH is too long to be changed safely; add $INSTDIR\bin to it by hand."
LangString PathTooLong ${LANG_SIMPCHINESE} "PATH 太长，无法安全修改；请手动把 $INSTDIR\bin 加入 PATH。"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${NAME} 安装程序 (setup)"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "Qorvane developers"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "MIT License"

Section "!$(SecMainName)" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortcut "$SMPROGRAMS\${NAME}\${NAME}.lnk" "$INSTDIR\qorvane-pinyin.exe"
  !if /FileExists "${STAGE}/qorvane.html"
    CreateShortcut "$SMPROGRAMS\${NAME}\$(WebName).lnk" "$INSTDIR\qorvane.html"
  !endif

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Qorvane developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qorvane-pinyin.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; bin\ goes at the end of the user's own PATH (HKCU\Environment), once.
; NSIS holds 1024 characters a string: a longer PATH is left as it is
; rather than cut.
Section /o "$(SecPathName)" SecPath
  ReadRegStr $0 HKCU "Environment" "Path"
  ${StrStr} $1 ";$0;" ";${PATH_ENTRY};"
  ${If} $1 != ""
    Return
  ${EndIf}
  StrLen $1 "$0;${PATH_ENTRY}"
  ${If} $1 >= 1000
    DetailPrint "$(PathTooLong)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  ${If} $0 == ""
    WriteRegExpandStr HKCU "Environment" "Path" "${PATH_ENTRY}"
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" "$0;${PATH_ENTRY}"
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "AddedToPath" "${PATH_ENTRY}"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
SectionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "$(Need64)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  SetRegView 64
  ${GetParameters} $R0
  UserInfo::GetAccountType
  Pop $R1
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R2
  ${If} ${Errors}
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R2
    ${If} ${Errors}
      ; Neither switch: elevated is all users, else the current one.
      ${If} $R1 == "Admin"
        StrCpy $AllUsers 1
      ${Else}
        StrCpy $AllUsers 0
      ${EndIf}
    ${ElseIf} $R1 == "Admin"
      StrCpy $AllUsers 1
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "$(NeedAdmin)" /SD IDOK
      SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
      Quit
    ${EndIf}
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCmp $INSTDIR "" 0 +2
      StrCpy $INSTDIR "$PROGRAMFILES64\Qorvane"
  ${Else}
    SetShellVarContext current
    StrCmp $INSTDIR "" 0 +2
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Qorvane"
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AddToPath" $R2
  ${IfNot} ${Errors}
    SectionSetFlags ${SecPath} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

; The uninstaller knows its install by its folder: the all-users one is
; the one that HKLM names.
Function un.onInit
  SetRegView 64
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 != ""
    ReadRegStr $1 HKCU "Environment" "Path"
    ${UnStrRep} $1 ";$1;" ";$0;" ";"
    StrCpy $1 $1 "" 1 ; the ; put in front
    StrCpy $1 $1 -1   ; and at the end
    ${If} $1 == ""
      DeleteRegValue HKCU "Environment" "Path"
    ${Else}
      WriteRegExpandStr HKCU "Environment" "Path" "$1"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}

  Delete "$SMPROGRAMS\${NAME}\${NAME}.lnk"
  Delete "$SMPROGRAMS\${NAME}\${NAME} 网页版 (web page).lnk"
  Delete "$SMPROGRAMS\${NAME}\${NAME} 网页版.lnk"
  RMDir "$SMPROGRAMS\${NAME}"

  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
