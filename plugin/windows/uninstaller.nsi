; The uninstaller, built on its own so that its version resource describes it (one that an
; installer writes when it runs carries the installer's resource). makensis makes it while it
; compiles this script, !uninstfinalize copies it into the build tree, and the installer ships it
; (plugin/windows/CMakeLists.txt):
;     makensis -DCONFIG=<installer-config.nsh> uninstaller.nsi
;
; It removes what the installer wrote and the folders that are empty afterwards. It never touches
; the user's Documents folder: the presets the plug-in copied there, the user's own presets and the
; plug-in's settings belong to the user. A plug-in file that a host still has loaded stops it
; before anything is removed; whatever cannot be removed keeps the Add/Remove Programs entry and
; the uninstaller, so that uninstalling again finishes the job.

!addincludedir "${__FILEDIR__}"
!include "product.nsh"

; the installer makensis writes beside it: never run, it only asks for the uninstaller
OutFile "${UNINSTALLER_BUILD_DIR}/uninstaller-builder.exe"
!uninstfinalize '"${CMAKE_COMMAND}" -E copy "%1" "${UNINSTALLER_EXE}"' = 0
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} ${VERSION} uninstaller"

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Setup will remove the ${PRODUCT_NAME} plug-ins, the factory presets and the user manual. Your own presets and the plug-in's settings in your Documents folder stay. Close your host, then click Uninstall."
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "Uninstaller:"
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Uninstall Stopped"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "See below why, then uninstall again."
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.ClearBarWhenUnchanged
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; a preset or the manual that cannot be removed gets a line in the details list; the run goes on
; and stops after the last one
!macro RemoveDataFile FILE
    ClearErrors
    Delete "${FILE}"
    ${If} ${Errors}
        DetailPrint "Could not remove ${FILE}"
        StrCpy $2 1
    ${EndIf}
!macroend

!insertmacro DefineDetailPrintWhole "un."

Section
    WriteUninstaller "$EXEDIR\uninstaller.exe"
SectionEnd

Function un.onInit
    SetShellVarContext all
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/REMOVE-UNINSTALLER" $R1
    ${IfNot} ${Errors}
        Call un.RemoveUninstaller
        Quit
    ${EndIf}
FunctionEnd

Section "Uninstall"
    ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "VST3"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "VST2Folder"
    ${If} $0 = 1
        !insertmacro StopWhileInUse "${VST3_MODULE_FILE}" "stops the uninstall"
    ${EndIf}
    ${If} $1 != ""
        !insertmacro StopWhileInUse "$1\${VST2_FILE}" "stops the uninstall"
    ${EndIf}

    ${If} $0 = 1
        !insertmacro RemoveVst3
    ${EndIf}
    ${If} $1 != ""
        !insertmacro RemoveVst2 "$1"
    ${EndIf}

    StrCpy $2 0
    !insertmacro RemoveFactoryPresetFiles
    !insertmacro RemoveDataFile "$APPDATA\${MANUAL_FOLDER}\${MANUAL_FILE}"
    ${If} $2 = 1
        !insertmacro StopRun "Stopped: the files above could not be removed."
    ${EndIf}
    !insertmacro RemoveFactoryPresetFolders
    !insertmacro RemoveManualFolders

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    ${AndIf} $EXEPATH == "$INSTDIR\${UNINSTALLER}"
        ; This run is that file (the quiet uninstall runs it in place, so that its caller can wait
        ; for it): a copy of it removes the file once this run has ended.
        Exec '"$INSTDIR\${UNINSTALLER}" /REMOVE-UNINSTALLER'
    ${Else}
        Call un.RemoveInstallFolders
    ${EndIf}
SectionEnd

; the uninstaller's folder and the vendor's folder above it, when empty
Function un.RemoveInstallFolders
    RMDir "$INSTDIR"
    ${GetParent} "$INSTDIR" $R0
    RMDir "$R0"
FunctionEnd

; Run as a copy in the temporary folder (NSIS copies an uninstaller started without _?= there):
; removes the installed uninstaller as soon as the run that started this one has ended (a file
; that runs cannot be removed), at most a minute later; then at the next restart.
Function un.RemoveUninstaller
    ${For} $R2 1 600
        ClearErrors
        Delete "$INSTDIR\${UNINSTALLER}"
        ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Next}
    ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
        Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
    ${EndIf}
    Call un.RemoveInstallFolders
FunctionEnd
