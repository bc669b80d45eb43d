; SPDX-License-Identifier: BSD-3-Clause
; The Windows installer, made by tools/windows/package.sh:
;   makensis -DVERSION=1.2.3 -DSTAGE=<folder> -DICON=<Vistrel.ico> -DLICENCE=<licence text>
;            -DSIDE_PICTURE=<InstallerSide.bmp> -DHEADER_PICTURE=<InstallerHeader.bmp>
;            -DOUTFILE=<vistrel-1.2.3-setup.exe> Vistrel.nsi
; The icon and the two pictures are the ones the build draws (vistrel-pictures ico and
; vistrel-pictures installer, resources/CMakeLists.txt).
; STAGE holds what is installed: vistrel.exe, videos\Vistrel.ogv, README.md, LICENSE.
;
; Machine-wide into Program Files\Vistrel, or for the current user only into
; %LOCALAPPDATA%\Programs\Vistrel (the user picks on a page, or with /AllUsers or
; /CurrentUser on the command line; /S installs without a window). Machine-wide is the
; default for an administrator; it writes under HKLM and the common Start menu, per-user
; under HKCU and the user's own. The uninstaller removes exactly what was installed.

Unicode true
; The player is a 64-bit program; a 64-bit installer sees the 64-bit registry and Program
; Files without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma

!macro VistrelRequire Name
  !ifndef ${Name}
    !error "${Name} must be defined with -D${Name}=... (see the head of this script)"
  !endif
!macroend
!insertmacro VistrelRequire VERSION
!insertmacro VistrelRequire STAGE
!insertmacro VistrelRequire ICON
!insertmacro VistrelRequire SIDE_PICTURE
!insertmacro VistrelRequire HEADER_PICTURE
!insertmacro VistrelRequire LICENCE
!insertmacro VistrelRequire OUTFILE

!define PRODUCT "Vistrel"
!define PUBLISHER "Vistrel contributors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vistrel"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
; A second installation, and the uninstaller, take the mode and folder of the first.
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; Vistrel's own pictures instead of NSIS's: the film and the fish beside the welcome and
; finish pages, the icon at the right of every other page's header.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SIDE_PICTURE}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_PICTURE}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADER_PICTURE}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunPlayer
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The installer's own version information (Explorer's Properties dialog).
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) 2026, ${PUBLISHER}"

Function .onInit
  SetRegView 64
  ; The mode sets the default folder; a folder given with /D= stays.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Started through Explorer, the player runs with the user's own rights, not with the
; installer's raised ones.
Function RunPlayer
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\vistrel.exe"'
FunctionEnd

Section "Vistrel"
  ; The folder above (for a user, often %LOCALAPPDATA%\Programs) may not be there yet: the
  ; uninstaller then removes it as well, if nothing else has gone in meanwhile.
  ${GetParent} "$INSTDIR" $R0
  StrCpy $R1 0
  ${IfNot} ${FileExists} "$R0\*.*"
    StrCpy $R1 1
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGE}/vistrel.exe"
  File "${STAGE}/README.md"
  File "${STAGE}/LICENSE"
  SetOutPath "$INSTDIR\videos"
  File "${STAGE}/videos/Vistrel.ogv"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vistrel.exe" "" "$INSTDIR\vistrel.exe" 0

  ; Apps & features. The uninstaller is told the mode it was installed in.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vistrel.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $R1 == 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "MadeParentFolder" 1
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a folder that holds anything else stays.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\videos\Vistrel.ogv"
  RMDir "$INSTDIR\videos"
  Delete "$INSTDIR\vistrel.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ReadRegDWORD $R0 SHCTX "${UNINSTALL_KEY}" "MadeParentFolder"
  ${If} $R0 == 1
    ${un.GetParent} "$INSTDIR" $R1
    RMDir "$R1"
  ${EndIf}
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
