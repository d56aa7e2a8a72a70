; The Windows installer: the VST3 and the VST2-compatible plug-in (each optional, at least one),
; the factory presets and the user manual in the common program-data folder, and the uninstaller
; (built beforehand from uninstaller.nsi) listed in Add/Remove Programs.
; plugin/windows/CMakeLists.txt builds it:
;     makensis -DCONFIG=<installer-config.nsh> installer.nsi
;
; Installing again installs what is ticked and removes what an earlier install put in and is
; unticked now, so that what Add/Remove Programs counts is what is there. A plug-in file that a host
; still has loaded stops the run before anything changes (product.nsh).

!addincludedir "${__FILEDIR__}"
!include "product.nsh"
!include Sections.nsh
!include WinMessages.nsh

OutFile "${OUTFILE}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} ${VERSION} installer"

; a file that cannot be written is never skipped: Retry or Cancel (a silent run cancels)
AllowSkipFiles off
FileErrorText "Cannot write $0.$\r$\n$\r$\nIf a host has ${PRODUCT_NAME} loaded, close it, then click Retry. Cancel stops Setup." "Cannot write $0.$\r$\n$\r$\nIf a host has ${PRODUCT_NAME} loaded, close it, then click Retry. Cancel stops Setup."

; the folder the user chose for the VST2 plug-in, and what an earlier install left
Var Vst2Folder
Var PreviousVst2Folder
Var PreviousVst3

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!define MUI_WELCOMEPAGE_TEXT "Setup will install ${PRODUCT_NAME} ${VERSION} by ${VENDOR}, a wah and envelope filter, as a VST3 and a VST2-compatible plug-in, with its factory presets and user manual.$\r$\n$\r$\nClose your host before you continue.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME

; The GPL asks for no acceptance to install or run the program: the page informs, "Next" goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT_NAME} is free software under the GNU General Public License, version 3."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You may use ${PRODUCT_NAME} freely. The license sets the conditions for passing it on, changed or not."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"

!define MUI_COMPONENTSPAGE_TEXT_TOP "Choose the plug-in formats your hosts load, at least one. The factory presets and the user manual always come with them."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ShowChoice
!insertmacro MUI_PAGE_COMPONENTS

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst2PageUnlessChosen
!define MUI_PAGE_HEADER_TEXT "VST2 Plug-in Folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose where your host looks for VST2 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install the VST2-compatible plug-in ${VST2_FILE} into the following folder. Choose the folder your host scans for VST2 plug-ins (its settings name it)."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST2 plug-in folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Folder
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ClearBarWhenUnchanged
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_SHOWREADME "$APPDATA\${MANUAL_FOLDER}\${MANUAL_FILE}"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the user manual"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_LANGUAGE "English"

; the Browse button's folder dialog on the VST2 folder page (the only folder page)
LangString ^DirBrowseText ${LANG_ENGLISH} "Select the folder your host scans for VST2 plug-ins:"

!insertmacro DefineDetailPrintWhole ""

Section "-Uninstaller"
    Call Prepare
SectionEnd

Section "VST3 plug-in" SecVst3
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VST3" 1
    SetOutPath "${VST3_MODULE_FOLDER}"
    File "${VST3_MODULE}"
SectionEnd

Section "VST2-compatible plug-in" SecVst2
    WriteRegStr HKLM "${UNINSTALL_KEY}" "VST2Folder" "$Vst2Folder"
    ; a copy that an earlier install put into another folder goes, so that hosts find one
    ${If} $PreviousVst2Folder != ""
    ${AndIf} $PreviousVst2Folder != $Vst2Folder
        !insertmacro RemoveVst2 "$PreviousVst2Folder"
    ${EndIf}
    SetOutPath "$Vst2Folder"
    File "${VST2_DLL}"
SectionEnd

Section "Factory presets and user manual" SecContent
    SectionIn RO
    !insertmacro InstallFactoryPresets
    SetOutPath "$APPDATA\${MANUAL_FOLDER}"
    File "/oname=${MANUAL_FILE}" "${MANUAL}"
SectionEnd

; what an earlier install put in and is unticked now
Section "-Unticked plug-ins"
    ${IfNot} ${SectionIsSelected} ${SecVst3}
    ${AndIf} $PreviousVst3 = 1
        !insertmacro RemoveVst3
        DeleteRegValue HKLM "${UNINSTALL_KEY}" "VST3"
    ${EndIf}
    ${IfNot} ${SectionIsSelected} ${SecVst2}
    ${AndIf} $PreviousVst2Folder != ""
        !insertmacro RemoveVst2 "$PreviousVst2Folder"
        DeleteRegValue HKLM "${UNINSTALL_KEY}" "VST2Folder"
    ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst3} "For hosts that load VST3 plug-ins (most do): into Common Files\VST3."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecVst2} "For hosts that load only VST2 plug-ins. The next page asks for its folder."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecContent} "The factory presets, which the plug-in copies to each user's Documents, and the manual."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Before anything changes: every plug-in file this run replaces or removes must be free. Then the
; uninstaller and the registry entry, so that a run that ends early (stopped, or the machine off)
; leaves what it copied removable.
Function Prepare
    ${If} ${SectionIsSelected} ${SecVst3}
    ${OrIf} $PreviousVst3 = 1
        !insertmacro StopWhileInUse "${VST3_MODULE_FILE}" "stops Setup"
    ${EndIf}
    ${If} ${SectionIsSelected} ${SecVst2}
        !insertmacro StopWhileInUse "$Vst2Folder\${VST2_FILE}" "stops Setup"
    ${EndIf}
    ${If} $PreviousVst2Folder != ""
        !insertmacro StopWhileInUse "$PreviousVst2Folder\${VST2_FILE}" "stops Setup"
    ${EndIf}

    SetOutPath "$INSTDIR"
    File "/oname=${UNINSTALLER}" "${UNINSTALLER_EXE}"

    ; what stays installed: what is ticked (what is not goes in the last section)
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
    ; Run in place (_?=), the uninstaller returns only when it has finished, so that scripts that
    ; wait for this command find everything removed; it then has its own file removed.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
FunctionEnd

Function .onInit
    ; $APPDATA is the common program-data folder (C:\ProgramData) for all that follows
    SetShellVarContext all
    ReadRegDWORD $PreviousVst3 HKLM "${UNINSTALL_KEY}" "VST3"
    ReadRegStr $PreviousVst2Folder HKLM "${UNINSTALL_KEY}" "VST2Folder"
    StrCpy $Vst2Folder $PreviousVst2Folder
    ${If} $Vst2Folder == ""
        StrCpy $Vst2Folder "$PROGRAMFILES64\VSTPlugins"
    ${EndIf}
FunctionEnd

; Without VST2 the folder page is skipped, so the components page is the last before copying: its
; button says so. With no plug-in ticked there is nothing to install: the button is off (NSIS
; ignores the Enter key then too).
Function ShowChoice
    GetDlgItem $0 $HWNDPARENT 1
    ${If} ${SectionIsSelected} ${SecVst2}
        SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^NextBtn)"
    ${Else}
        SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^InstallBtn)"
    ${EndIf}
    ${If} ${SectionIsSelected} ${SecVst3}
    ${OrIf} ${SectionIsSelected} ${SecVst2}
        EnableWindow $0 1
    ${Else}
        EnableWindow $0 0
    ${EndIf}
FunctionEnd

Function .onSelChange
    Call ShowChoice
FunctionEnd

Function SkipVst2PageUnlessChosen
    ${IfNot} ${SectionIsSelected} ${SecVst2}
        Abort
    ${EndIf}
FunctionEnd
