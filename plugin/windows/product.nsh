; What the installer (installer.nsi) and the uninstaller (uninstaller.nsi) share: the product's
; settings, its folders and registry entry, and the steps both take on the installed plug-ins.
; Every name, the version and every folder come from the generated CONFIG file.

Unicode true
Target amd64-unicode
!include "${CONFIG}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

Name "${PRODUCT_NAME}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; the uninstaller's own folder; the plug-ins go where hosts look for them
InstallDir "$PROGRAMFILES64\${VENDOR}\${FILE_NAME}"
BrandingText "${VENDOR} ${PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "CompanyName" "${VENDOR}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${FILE_NAME}"
!define UNINSTALLER "Uninstall ${FILE_NAME}.exe"
!define VST3_FOLDER "$COMMONFILES64\VST3\${VST3_BUNDLE}"
!define VST3_MODULE_FOLDER "${VST3_FOLDER}\Contents\x86_64-win"
!define VST3_MODULE_FILE "${VST3_MODULE_FOLDER}\${VST3_BUNDLE}"

; Windows keeps a loaded module locked: while a host has the plug-in loaded, its file can be
; neither replaced nor removed. Before a run changes anything it looks at every plug-in file it
; will replace or remove; for one in use it asks the user to close the host and retry. Cancelled,
; or in a silent run, the run stops there with exit code 2 and nothing changed.
!macro StopWhileInUse FILE WHAT_STOPS
    ${Do}
        ${IfNot} ${FileExists} "${FILE}"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $R9 "${FILE}" a
        ${IfNot} ${Errors}
            FileClose $R9
            ${Break}
        ${EndIf}
        ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${FILE}$\r$\n$\r$\nis in use: a host still has ${PRODUCT_NAME} loaded. Close the host, then click Retry.$\r$\n$\r$\nCancel ${WHAT_STOPS}; nothing has been changed." /SD IDCANCEL IDCANCEL`
            DetailPrint "A host has this plug-in loaded, so nothing was changed:"
            !insertmacro StopRun "${FILE}"
        ${EndIf}
    ${Loop}
!macroend

; ends the run with exit code 2 after a line in the details list, which it shows
!macro StopRun LINE
    DetailPrint "${LINE}"
    SetDetailsView show
    SetErrorLevel 2
    Abort
!macroend

; Removes a plug-in file. One that a host loaded after the check above stops the run, so that the
; registry entry that lists it stays.
!macro RemovePluginFile FILE
    ClearErrors
    Delete "${FILE}"
    ${If} ${Errors}
        DetailPrint "A host has this plug-in loaded, so it was not removed:"
        !insertmacro StopRun "${FILE}"
    ${EndIf}
!macroend

; the VST3 bundle and the folders of it that are empty then
!macro RemoveVst3
    !insertmacro RemovePluginFile "${VST3_MODULE_FILE}"
    RMDir "${VST3_MODULE_FOLDER}"
    RMDir "${VST3_FOLDER}\Contents"
    RMDir "${VST3_FOLDER}"
!macroend

; the VST2 DLL in FOLDER, and the folder when that leaves it empty
!macro RemoveVst2 FOLDER
    !insertmacro RemovePluginFile "${FOLDER}\${VST2_FILE}"
    RMDir "${FOLDER}"
!macroend
