Attribute VB_Name = "Qorvane"
' Qorvane worksheet functions for Excel: the pinyin code of Chinese text.
'
'   =PINYINCODE(A2)                      initials code, as the window's convert
'   =PINYINCODE(A2, "phrases")           in a reading mode: "legacy" (the
'                                        default), "phrases", "names", "all"
'   =PINYINCODE(A2, "legacy", 1)         the pinyin code with option bits:
'                                        1 whole syllables, 2 "?" for a
'                                        character without a reading, 4 keep
'                                        punctuation; a fourth argument cuts
'                                        the code to that many bytes
'   =PINYINMATCH(A2, "bjky")             TRUE when the query of initials or
'                                        syllables matches the text
'   =PINYINMATCH(A2, "bj", TRUE)         only at the start of the text
'   =QORVANEVERSION()                    the library's version
'
' Import this file in the VBA editor (File > Import File) into the workbook
' or into an add-in (.xlam). It loads qorvane.dll from the folder set in
' QorvaneDllFolder below, else from the workbook's folder, else from where
' the setup installs it: %LOCALAPPDATA%\Programs\Qorvane, then
' %ProgramFiles%\Qorvane. 64-bit Office takes the DLLs of bin\, 32-bit
' Office those of x86\. Text crosses as UTF-8, so every character of the
' cell arrives, whatever the system's code page. A bad reading mode, option
' or query gives #VALUE!, a qorvane.dll that cannot be found #N/A.
Option Explicit

' A folder holding bin\ and x86\, to use before all others ("" for none).
Private Const QorvaneDllFolder As String = ""

Private Const CP_UTF8 As Long = 65001
Private Const QORVANE_NO_LIMIT As Long = 2147483647
Private Const QORVANE_MATCH_AT_START As Long = 1

#If VBA7 Then
Private Declare PtrSafe Function qorvane_readings_from_name Lib "qorvane.dll" (ByVal name As LongPtr, ByVal length As LongPtr) As Long
Private Declare PtrSafe Function qorvane_initials_readings_utf8 Lib "qorvane.dll" (ByVal text As LongPtr, ByVal length As LongPtr, ByVal readings As Long, ByVal dictionary As LongPtr, ByVal out As LongPtr, ByVal outSize As LongPtr) As LongPtr
Private Declare PtrSafe Function qorvane_code_readings_utf8 Lib "qorvane.dll" (ByVal text As LongPtr, ByVal length As LongPtr, ByVal options As Long, ByVal maxLen As Long, ByVal readings As Long, ByVal dictionary As LongPtr, ByVal out As LongPtr, ByVal outSize As LongPtr) As LongPtr
Private Declare PtrSafe Function qorvane_query_new Lib "qorvane.dll" (ByVal query As LongPtr, ByVal length As LongPtr, ByVal errorOffset As LongPtr) As LongPtr
Private Declare PtrSafe Sub qorvane_query_free Lib "qorvane.dll" (ByVal query As LongPtr)
Private Declare PtrSafe Function qorvane_match_utf8 Lib "qorvane.dll" (ByVal text As LongPtr, ByVal length As LongPtr, ByVal query As LongPtr, ByVal flags As Long, ByVal begin As LongPtr, ByVal finish As LongPtr) As Long
Private Declare PtrSafe Function qorvane_version Lib "qorvane.dll" () As LongPtr
Private Declare PtrSafe Function LoadLibraryW Lib "kernel32" (ByVal path As LongPtr) As LongPtr
Private Declare PtrSafe Function lstrlenA Lib "kernel32" (ByVal text As LongPtr) As Long
Private Declare PtrSafe Function MultiByteToWideChar Lib "kernel32" (ByVal codePage As Long, ByVal flags As Long, ByVal source As LongPtr, ByVal sourceLength As Long, ByVal target As LongPtr, ByVal targetLength As Long) As Long
Private Declare PtrSafe Function WideCharToMultiByte Lib "kernel32" (ByVal codePage As Long, ByVal flags As Long, ByVal source As LongPtr, ByVal sourceLength As Long, ByVal target As LongPtr, ByVal targetLength As Long, ByVal defaultChar As LongPtr, ByVal usedDefault As LongPtr) As Long
#Else
Private Declare Function qorvane_readings_from_name Lib "qorvane.dll" (ByVal name As Long, ByVal length As Long) As Long
Private Declare Function qorvane_initials_readings_utf8 Lib "qorvane.dll" (ByVal text As Long, ByVal length As Long, ByVal readings As Long, ByVal dictionary As Long, ByVal out As Long, ByVal outSize As Long) As Long
Private Declare Function qorvane_code_readings_utf8 Lib "qorvane.dll" (ByVal text As Long, ByVal length As Long, ByVal options As Long, ByVal maxLen As Long, ByVal readings As Long, ByVal dictionary As Long, ByVal out As Long, ByVal outSize As Long) As Long
Private Declare Function qorvane_query_new Lib "qorvane.dll" (ByVal query As Long, ByVal length As Long, ByVal errorOffset As Long) As Long
Private Declare Sub qorvane_query_free Lib "qorvane.dll" (ByVal query As Long)
Private Declare Function qorvane_match_utf8 Lib "qorvane.dll" (ByVal text As Long, ByVal length As Long, ByVal query As Long, ByVal flags As Long, ByVal begin As Long, ByVal finish As Long) As Long
Private Declare Function qorvane_version Lib "qorvane.dll" () As Long
Private Declare Function LoadLibraryW Lib "kernel32" (ByVal path As Long) As Long
Private Declare Function lstrlenA Lib "kernel32" (ByVal text As Long) As Long
Private Declare Function MultiByteToWideChar Lib "kernel32" (ByVal codePage As Long, ByVal flags As Long, ByVal source As Long, ByVal sourceLength As Long, ByVal target As Long, ByVal targetLength As Long) As Long
Private Declare Function WideCharToMultiByte Lib "kernel32" (ByVal codePage As Long, ByVal flags As Long, ByVal source As Long, ByVal sourceLength As Long, ByVal target As Long, ByVal targetLength As Long, ByVal defaultChar As Long, ByVal usedDefault As Long) As Long
#End If

Private loaded As Boolean

' Loads qorvane.dll by its full path once; the Declare lines, which name it
' without a folder, then find it loaded. It finds qorvane_phrases.dll
' beside itself.
Private Function EnsureLoaded() As Boolean
    If loaded Then
        EnsureLoaded = True
        Exit Function
    End If
    Dim folders(3) As String, i As Integer, subfolder As String, path As String
    #If Win64 Then
        subfolder = "\bin\"
    #Else
        subfolder = "\x86\"
    #End If
    folders(0) = QorvaneDllFolder
    On Error Resume Next
    folders(1) = ThisWorkbook.path
    On Error GoTo 0
    If Environ$("LOCALAPPDATA") <> "" Then folders(2) = Environ$("LOCALAPPDATA") & "\Programs\Qorvane"
    If Environ$("ProgramFiles") <> "" Then folders(3) = Environ$("ProgramFiles") & "\Qorvane"
    For i = 0 To 3
        If folders(i) <> "" Then
            path = folders(i) & subfolder & "qorvane.dll"
            If LoadLibraryW(StrPtr(path)) <> 0 Then
                loaded = True
                Exit For
            End If
        End If
    Next i
    EnsureLoaded = loaded
End Function

' The UTF-8 bytes of a string, with one byte more, so that element 0
' exists even for the empty string.
Private Function Utf8Bytes(ByVal text As String, ByRef length As Long) As Byte()
    Dim bytes() As Byte
    length = 0
    If Len(text) > 0 Then length = WideCharToMultiByte(CP_UTF8, 0, StrPtr(text), Len(text), 0, 0, 0, 0)
    ReDim bytes(0 To length)
    If length > 0 Then WideCharToMultiByte CP_UTF8, 0, StrPtr(text), Len(text), VarPtr(bytes(0)), length, 0, 0
    Utf8Bytes = bytes
End Function

Private Function FromUtf8(ByRef bytes() As Byte, ByVal length As Long) As String
    If length > 0 Then FromUtf8 = FromUtf8At(VarPtr(bytes(0)), length)
End Function

#If VBA7 Then
Private Function FromUtf8At(ByVal pointer As LongPtr, ByVal length As Long) As String
#Else
Private Function FromUtf8At(ByVal pointer As Long, ByVal length As Long) As String
#End If
    Dim size As Long, text As String
    If length <= 0 Then Exit Function
    size = MultiByteToWideChar(CP_UTF8, 0, pointer, length, 0, 0)
    text = String$(size, vbNullChar)
    MultiByteToWideChar CP_UTF8, 0, pointer, length, StrPtr(text), size
    FromUtf8At = text
End Function

' The reading mode of a name, or -1.
Private Function ReadingsFromName(ByVal name As String) As Long
    Dim bytes() As Byte, length As Long
    bytes = Utf8Bytes(LCase$(name), length)
    ReadingsFromName = qorvane_readings_from_name(VarPtr(bytes(0)), length)
End Function

' The initials code of the text, or with options its pinyin code, in a
' reading mode.
Public Function PINYINCODE(ByVal text As String, Optional ByVal readings As String = "legacy", _
        Optional ByVal options As Variant, Optional ByVal maxLength As Variant) As Variant
    Dim mode As Long, input_() As Byte, inputLength As Long, out() As Byte
    Dim needed As Long, optionBits As Long, limit As Long, attempt As Integer
    If Not EnsureLoaded() Then
        PINYINCODE = CVErr(xlErrNA)
        Exit Function
    End If
    mode = ReadingsFromName(readings)
    If mode < 0 Then
        PINYINCODE = CVErr(xlErrValue)
        Exit Function
    End If
    If Not IsMissing(options) Then
        If Not IsNumeric(options) Then
            PINYINCODE = CVErr(xlErrValue)
            Exit Function
        End If
        optionBits = CLng(options)
        If optionBits < 0 Or optionBits > 7 Then
            PINYINCODE = CVErr(xlErrValue)
            Exit Function
        End If
    End If
    limit = QORVANE_NO_LIMIT
    If Not IsMissing(maxLength) Then
        If Not IsNumeric(maxLength) Then
            PINYINCODE = CVErr(xlErrValue)
            Exit Function
        End If
        limit = CLng(maxLength)
    End If
    input_ = Utf8Bytes(text, inputLength)
    ' First the size, then the code into a buffer of that size.
    ReDim out(0 To 0)
    For attempt = 1 To 2
        If IsMissing(options) Then
            needed = qorvane_initials_readings_utf8(VarPtr(input_(0)), inputLength, mode, 0, VarPtr(out(0)), UBound(out) + 1)
        Else
            needed = qorvane_code_readings_utf8(VarPtr(input_(0)), inputLength, optionBits, limit, mode, 0, VarPtr(out(0)), UBound(out) + 1)
        End If
        If needed < 0 Then
            PINYINCODE = CVErr(xlErrValue)
            Exit Function
        End If
        If needed < UBound(out) + 1 Then Exit For
        ReDim out(0 To needed)
    Next attempt
    PINYINCODE = FromUtf8(out, needed)
End Function

' Whether the query (initials, whole syllables or both: bjky, beijingky)
' matches the text, anywhere or, with atStart, from its start.
Public Function PINYINMATCH(ByVal text As String, ByVal query As String, _
        Optional ByVal atStart As Boolean = False) As Variant
    Dim queryBytes() As Byte, queryLength As Long, textBytes() As Byte, textLength As Long
    Dim flags As Long, result As Long
    #If VBA7 Then
        Dim parsed As LongPtr
    #Else
        Dim parsed As Long
    #End If
    If Not EnsureLoaded() Then
        PINYINMATCH = CVErr(xlErrNA)
        Exit Function
    End If
    queryBytes = Utf8Bytes(query, queryLength)
    parsed = qorvane_query_new(VarPtr(queryBytes(0)), queryLength, 0)
    If parsed = 0 Then
        PINYINMATCH = CVErr(xlErrValue)
        Exit Function
    End If
    If atStart Then flags = QORVANE_MATCH_AT_START
    textBytes = Utf8Bytes(text, textLength)
    result = qorvane_match_utf8(VarPtr(textBytes(0)), textLength, parsed, flags, 0, 0)
    qorvane_query_free parsed
    If result < 0 Then
        PINYINMATCH = CVErr(xlErrValue)
    Else
        PINYINMATCH = (result = 1)
    End If
End Function

' The version of the loaded qorvane.dll, "1.0.0" say.
Public Function QORVANEVERSION() As Variant
    If Not EnsureLoaded() Then
        QORVANEVERSION = CVErr(xlErrNA)
        Exit Function
    End If
    QORVANEVERSION = FromUtf8At(qorvane_version(), lstrlenA(qorvane_version()))
End Function
