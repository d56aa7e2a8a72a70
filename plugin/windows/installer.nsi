; The Windows installer: the VST3 and the VST2-compatible plug-in (each optional), the factory
; presets and the user manual in the common program-data folder, and an uninstaller listed in
; Add/Remove Programs. plugin/windows/CMakeLists.txt builds it:
;     makensis -DCONFIG=<installer-config.nsh> installer.nsi
; Every name, the version, every folder and the list of factory presets come from that generated
; file (IDENTITY, VERSION, cmake/ProductIdentity.cmake, presets/factory).
;
; The uninstaller removes what the installer wrote and the folders that are empty afterwards. It
; never touches the user's Documents folder: the presets the plug-in copied there, the user's own
; presets and the plug-in's settings belong to the user.

Unicode true
Target amd64-unicode
!include "${CONFIG}"
!include MUI2.nsh
!include LogicLib.nsh
!include Sections.nsh

Name "${PRODUCT_NAME}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; the uninstaller's own folder; the plug-ins go where hosts look for them
InstallDir "$PROGRAMFILES64\${VENDOR}\${FILE_NAME}"
BrandingText "${VENDOR} ${PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "CompanyName" "${VENDOR}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${FILE_NAME}"
!define UNINSTALLER "Uninstall ${FILE_NAME}.exe"
!define VST3_FOLDER "$COMMONFILES64\VST3\${VST3_BUNDLE}"
!define VST3_MODULE_FOLDER "${VST3_FOLDER}\Contents\x86_64-win"

; the folder the user chose for the VST2 plug-in
Var Vst2Folder

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT_NAME} ${VERSION} by ${VENDOR}, a wah and envelope filter, as a VST3 and a VST2-compatible plug-in, with its factory presets and user manual.$\r$\n$\r$\nClose your host before you continue.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME

; The GPL asks for no acceptance to install or run the program: the page informs, "Next" goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT_NAME} is free software, licensed under the GNU General Public License, version 3."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You may use ${PRODUCT_NAME} freely. The license sets the conditions for passing it on, changed or not."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"

!insertmacro MUI_PAGE_COMPONENTS

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst2PageUnlessChosen
!define MUI_PAGE_HEADER_TEXT "VST2 Plug-in Folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose where your host looks for VST2 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install the VST2-compatible plug-in ${VST2_FILE} into the following folder. Choose the folder your host scans for VST2 plug-ins (its settings name it)."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST2 plug-in folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Folder
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_SHOWREADME "$APPDATA\${MANUAL_FOLDER}\${MANUAL_FILE}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the user manual"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Setup will remove the ${PRODUCT_NAME} plug-ins, the factory presets and the user manual. Your own presets and the plug-in's settings in your Documents folder stay. Close your host, then click Uninstall."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Uninstaller:"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Section "VST3 plug-in" SecVst3
    SetOutPath "${VST3_MODULE_FOLDER}"
    File "${VST3_MODULE}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VST3" 1
SectionEnd

Section "VST2-compatible plug-in" SecVst2
    ; a copy that an earlier install put into another folder goes, so that hosts find one
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "VST2Folder"
    ${If} $0 != ""
    ${AndIf} $0 != $Vst2Folder
        Delete "$0\${VST2_FILE}"
        RMDir "$0"
    ${EndIf}
    SetOutPath "$Vst2Folder"
    File "${VST2_DLL}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "VST2Folder" "$Vst2Folder"
SectionEnd

Section "Factory presets and user manual" SecContent
    SectionIn RO
    !insertmacro InstallFactoryPresets
    SetOutPath "$APPDATA\${MANUAL_FOLDER}"
    File "/oname=${MANUAL_FILE}" "${MANUAL}"
SectionEnd

Section "-Uninstaller"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    StrCpy $1 0
    ${ForEach} $2 ${SecVst3} ${SecContent} + 1
        ${If} ${SectionIsSelected} $2
            SectionGetSize $2 $0
            IntOp $1 $1 + $0
        ${EndIf}
    ${Next}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${PRODUCT_PAGE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst3} "${VST3_BUNDLE} into ${VST3_FOLDER}, for hosts that load VST3 plug-ins (most do)."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst2} "${VST2_FILE}, for hosts that load only VST2 plug-ins. The next page asks for its folder."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecContent} "The factory presets, which the plug-in copies into each user's Documents folder, and the user manual."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
    ; $APPDATA is the common program-data folder (C:\ProgramData) for all that follows
    SetShellVarContext all
    ReadRegStr $Vst2Folder HKLM "${UNINSTALL_KEY}" "VST2Folder"
    ${If} $Vst2Folder == ""
        StrCpy $Vst2Folder "$PROGRAMFILES64\VSTPlugins"
    ${EndIf}
FunctionEnd

Function SkipVst2PageUnlessChosen
    ${IfNot} ${SectionIsSelected} ${SecVst2}
        Abort
    ${EndIf}
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Uninstall"
    ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "VST3"
    ${If} $0 = 1
        Delete "${VST3_MODULE_FOLDER}\${VST3_BUNDLE}"
        RMDir "${VST3_MODULE_FOLDER}"
        RMDir "${VST3_FOLDER}\Contents"
        RMDir "${VST3_FOLDER}"
    ${EndIf}

    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "VST2Folder"
    ${If} $0 != ""
        Delete "$0\${VST2_FILE}"
        RMDir "$0"
    ${EndIf}

    !insertmacro RemoveFactoryPresets
    Delete "$APPDATA\${MANUAL_FOLDER}\${MANUAL_FILE}"
    !insertmacro RemoveManualFolders

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."
SectionEnd
