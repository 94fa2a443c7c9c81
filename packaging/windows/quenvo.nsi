; The Windows installer: makensis -INPUTCHARSET UTF8 -DVERSION=... -DSTAGE=<installed folder>
; -DOUTFILE=<setup.exe> quenvo.nsi (scripts/build-windows.sh does this).
; Installs for all users under Program Files, adds the Start-menu entry and, when the
; user leaves its box ticked, a Windows Firewall rule that lets the displays' answers to
; UDP port 9192 in. The uninstaller removes exactly that.
Unicode true
!include "MUI2.nsh"

!define PRODUCT "Quenvo"
!define MENU_ENTRY "网络楼显配置"
!define FIREWALL_RULE "Quenvo (UDP 9192)"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenvo"

Name "${MENU_ENTRY} (${PRODUCT} ${VERSION})"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\quenvo-window.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Section "!${PRODUCT}" SectionProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${STAGE}\LICENSE.txt"
    File /r "${STAGE}\bin"
    File /r "${STAGE}\plugins"
    File /r "${STAGE}\translations"
    File /r "${STAGE}\share"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    SetShellVarContext all
    CreateShortCut "$SMPROGRAMS\${MENU_ENTRY}.lnk" "$INSTDIR\bin\quenvo-window.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${MENU_ENTRY} (${PRODUCT})"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Quenvo developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The displays answer a search by UDP to port 9192; Windows Firewall drops such answers
; unless a rule lets them in. Without the rule, Windows asks the first time the window
; opens the port, and a search finds nothing until someone allows it.
Section "允许显示器的应答通过 Windows 防火墙 (UDP 9192) / Let the displays' answers through Windows Firewall" SectionFirewall
    nsExec::ExecToLog 'netsh advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow protocol=UDP localport=9192 program="$INSTDIR\bin\quenvo-window.exe"'
    nsExec::ExecToLog 'netsh advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow protocol=UDP localport=9192 program="$INSTDIR\bin\quenvo.exe"'
SectionEnd

Section "Uninstall"
    nsExec::ExecToLog 'netsh advfirewall firewall delete rule name="${FIREWALL_RULE}"'
    SetShellVarContext all
    Delete "$SMPROGRAMS\${MENU_ENTRY}.lnk"
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\translations"
    RMDir /r "$INSTDIR\share"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when nothing of the user's own was put there.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
