; What the installer (installer.nsi) and the uninstaller (uninstaller.nsi) share: the product's
; settings, its folders and registry entry, and the steps both take on the installed plug-ins.
; Every name, the version and every folder come from the generated CONFIG file.

Unicode true
Target amd64-unicode
!include "${CONFIG}"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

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

; 1 when a plug-in file in use stopped the run before it changed anything: the progress page then
; shows an empty bar (ClearBarWhenUnchanged), not the part of the run's code that the check took
Var StoppedUnchanged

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
            StrCpy $StoppedUnchanged 1
            DetailPrint "A host has this plug-in loaded, so nothing was changed:"
            !insertmacro StopAtFile "${FILE}"
        ${EndIf}
    ${Loop}
!macroend

; ends the run with exit code 2 after a line in the details list, which it shows
!macro StopRun LINE
    DetailPrint "${LINE}"
    !insertmacro StopShowingDetails
!macroend

; the same after naming FILE, so that the user can tell which file it is: its name on a line of its
; own, then its folder, both whole however deep the folder is (DetailPrintWhole)
!macro StopAtFile FILE
    Push $R0
    ${GetFileName} "${FILE}" $R0
    !insertmacro DetailPrintWhole "File: " $R0
    ${GetParent} "${FILE}" $R0
    !insertmacro DetailPrintWhole "Folder: " $R0
    Pop $R0
    !insertmacro StopShowingDetails
!macroend

!macro StopShowingDetails
    SetDetailsView show
    SetErrorLevel 2
    Abort
!macroend

; The details list has one column, as wide as the list, and cuts a longer line short with "...".
!define /ifndef LVM_GETCOLUMNWIDTH 0x101D
!define /ifndef LVM_GETSTRINGWIDTHW 0x1057
; what a line leaves free of the column: the few pixels the list keeps beside a text, and to spare
!define DETAILS_LINE_MARGIN 16
!define DETAILS_LIST 1016
!define PROGRESS_BAR 1004

!macro DetailPrintWhole LABEL TEXT
    Push "${LABEL}"
    Push "${TEXT}"
    !ifdef __UNINSTALL__
        Call un.DetailPrintWhole
    !else
        Call DetailPrintWhole
    !endif
!macroend

; DetailPrintWhole, for the installer (PREFIX "") or the uninstaller (PREFIX "un."): prints LABEL
; and TEXT in as many lines of the details list as the list needs to show all of it. A line breaks
; after the last "\" that fits in it (a folder name too long for a line of its own after its last
; space that fits, else after its last letter that fits); the lines after the first are indented
; to where TEXT began. Run silently, there is no list: one line.
!macro DefineDetailPrintWhole PREFIX
Function ${PREFIX}DetailPrintWhole
    Exch $R0 ; TEXT: what is left of it
    Exch
    Exch $R1 ; LABEL, then the indent
    Push $R2 ; the list
    Push $R3 ; the width a line may take
    Push $R4
    Push $R5
    Push $R6
    Push $R7
    Push $R8
    Push $R9
    Push $0
    StrCpy $R2 0
    ${IfNot} ${Silent}
        FindWindow $R2 "#32770" "" $HWNDPARENT
        GetDlgItem $R2 $R2 ${DETAILS_LIST}
    ${EndIf}
    ${If} $R2 = 0
        DetailPrint "$R1$R0"
    ${Else}
        SendMessage $R2 ${LVM_GETCOLUMNWIDTH} 0 0 $R3
        IntOp $R3 $R3 - ${DETAILS_LINE_MARGIN}
        ; the indent: spaces as wide as LABEL
        SendMessage $R2 ${LVM_GETSTRINGWIDTHW} 0 "STR:$R1" $R5
        StrCpy $R4 ""
        ${For} $R6 1 40
            SendMessage $R2 ${LVM_GETSTRINGWIDTHW} 0 "STR:$R4" $R7
            ${IfThen} $R7 >= $R5 ${|} ${Break} ${|}
            StrCpy $R4 "$R4 "
        ${Next}
        ${Do}
            SendMessage $R2 ${LVM_GETSTRINGWIDTHW} 0 "STR:$R1$R0" $R5
            ${If} $R5 <= $R3
                DetailPrint "$R1$R0"
                ${Break}
            ${EndIf}
            ; $R7 letters fit, $R8 of them up to a "\", $0 up to a space
            StrCpy $R7 0
            StrCpy $R8 0
            StrCpy $0 0
            StrLen $R9 $R0
            ${Do}
                IntOp $R5 $R7 + 1
                ${IfThen} $R5 > $R9 ${|} ${Break} ${|}
                StrCpy $R6 $R0 $R5
                SendMessage $R2 ${LVM_GETSTRINGWIDTHW} 0 "STR:$R1$R6" $R6
                ${IfThen} $R6 > $R3 ${|} ${Break} ${|}
                StrCpy $R7 $R5
                IntOp $R6 $R7 - 1
                StrCpy $R6 $R0 1 $R6
                ${IfThen} $R6 == "\" ${|} StrCpy $R8 $R7 ${|}
                ${IfThen} $R6 == " " ${|} StrCpy $0 $R7 ${|}
            ${Loop}
            ${If} $R8 > 0
                StrCpy $R7 $R8
            ${ElseIf} $0 > 0
                StrCpy $R7 $0
            ${ElseIf} $R7 = 0
                StrCpy $R7 1
            ${EndIf}
            StrCpy $R6 $R0 $R7
            DetailPrint "$R1$R6"
            StrCpy $R0 $R0 "" $R7
            StrCpy $R1 $R4
        ${Loop}
    ${EndIf}
    Pop $0
    Pop $R9
    Pop $R8
    Pop $R7
    Pop $R6
    Pop $R5
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
FunctionEnd

; The progress page's leave function: a run that a plug-in in use stopped has changed nothing, and
; its bar says so. (Its code has run, so nothing moves the bar afterwards.)
Function ${PREFIX}ClearBarWhenUnchanged
    ${If} $StoppedUnchanged = 1
        Push $R0
        FindWindow $R0 "#32770" "" $HWNDPARENT
        GetDlgItem $R0 $R0 ${PROGRESS_BAR}
        SendMessage $R0 ${PBM_SETPOS} 0 0
        Pop $R0
    ${EndIf}
FunctionEnd
!macroend

; Removes a plug-in file. One that a host loaded after the check above stops the run, so that the
; registry entry that lists it stays.
!macro RemovePluginFile FILE
    ClearErrors
    Delete "${FILE}"
    ${If} ${Errors}
        DetailPrint "A host has this plug-in loaded, so it was not removed:"
        !insertmacro StopAtFile "${FILE}"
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
