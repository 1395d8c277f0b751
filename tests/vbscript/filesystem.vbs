Set fso = CreateObject("Scripting.FileSystemObject")
base = fso.BuildPath(fso.GetSpecialFolder(2).Path, fso.GetTempName())
fso.CreateFolder base
MsgBox fso.FolderExists(base) & " " & fso.FileExists(base) ' expect: True False

' Paths.
MsgBox fso.BuildPath("/a/b", "c.nc") & " " & fso.BuildPath("/a/b/", "c.nc") ' expect: /a/b/c.nc /a/b/c.nc
MsgBox fso.GetFileName("/a/b/c.nc") & " " & fso.GetBaseName("/a/b/c.nc") & " " & fso.GetExtensionName("/a/b/c.nc") & " " & fso.GetParentFolderName("/a/b/c.nc") ' expect: c.nc c nc /a/b
MsgBox "[" & fso.GetExtensionName("/a/noext") & "] " & fso.GetParentFolderName("/a") & " " & fso.GetAbsolutePathName("/a/./b/../c") ' expect: [] / /a/c

' Text streams: write, append, read back line by line.
path = fso.BuildPath(base, "part.nc")
Set ts = fso.CreateTextFile(path)
ts.WriteLine "G90"
ts.Write "G0 X0"
ts.WriteBlankLines 1
ts.WriteLine
ts.Close
Set ts = fso.OpenTextFile(path, 8)
ts.Write "M30" & Chr(233)
ts.Close
MsgBox fso.GetFile(path).Size ' expect: 18
Set ts = fso.OpenTextFile(path)
Do Until ts.AtEndOfStream
  MsgBox ts.Line & ":" & ts.ReadLine
Loop
' expect: 1:G90
' expect: 2:G0 X0
' expect: 3:
' expect: 4:M30é
ts.Close
' CR alone and LF alone also end lines.
Set ts = fso.CreateTextFile(path, True)
ts.Write "a" & vbCr & "b" & vbLf & vbLf & "c"
ts.Close
Set ts = fso.OpenTextFile(path, 1)
MsgBox ts.ReadLine & ts.ReadLine & "[" & ts.ReadLine & "]" & ts.ReadLine & " " & ts.AtEndOfStream ' expect: ab[]c True
ts.Close
Set ts = fso.OpenTextFile(path)
MsgBox ts.Read(2) = "a" & vbCr ' expect: True
MsgBox Len(ts.ReadAll) ' expect: 4
ts.Close
' Unicode streams.
Set ts = fso.CreateTextFile(fso.BuildPath(base, "u.txt"), True, True)
ts.Write "x" & ChrW(8364)
ts.Close
MsgBox fso.GetFile(fso.BuildPath(base, "u.txt")).Size & " " & AscW(Mid(fso.OpenTextFile(fso.BuildPath(base, "u.txt"), 1, False, -1).ReadAll, 2)) ' expect: 6 8364

' Files and folders.
fso.CopyFile path, fso.BuildPath(base, "copy.nc")
fso.CreateFolder fso.BuildPath(base, "sub")
fso.CopyFile fso.BuildPath(base, "*.nc"), fso.BuildPath(base, "sub") & "/"
Set folder = fso.GetFolder(base)
MsgBox folder.Files.Count & " " & folder.SubFolders.Count & " " & folder.SubFolders("sub").Files.Count ' expect: 3 1 2
names = ""
For Each f In folder.Files
  names = names & f.Name & ","
Next
MsgBox names ' expect: copy.nc,part.nc,u.txt,
Set f = fso.GetFile(fso.BuildPath(base, "copy.nc"))
MsgBox f.Name & " " & TypeName(f) & " " & f.Type ' expect: copy.nc File NC File
MsgBox f.ParentFolder.Path = base ' expect: True
f.Name = "renamed.nc"
MsgBox fso.FileExists(fso.BuildPath(base, "renamed.nc")) & fso.FileExists(fso.BuildPath(base, "copy.nc")) ' expect: TrueFalse
fso.MoveFile fso.BuildPath(base, "renamed.nc"), fso.BuildPath(base, "moved.nc")
MsgBox fso.FileExists(fso.BuildPath(base, "moved.nc")) ' expect: True
fso.DeleteFile fso.BuildPath(base, "m*.nc")
MsgBox fso.FileExists(fso.BuildPath(base, "moved.nc")) ' expect: False
MsgBox Year(fso.GetFile(path).DateLastModified) > 2000 ' expect: True
MsgBox TypeName(folder) & " " & (folder.Name = fso.GetFileName(base)) ' expect: Folder True

On Error Resume Next
Set missing = fso.OpenTextFile(fso.BuildPath(base, "none.txt")) : MsgBox Err.Number ' expect: 53
Err.Clear : Set missing = fso.GetFolder(fso.BuildPath(base, "nofolder")) : MsgBox Err.Number ' expect: 76
Err.Clear : Set missing = fso.GetFile(fso.BuildPath(base, "nofile")) : MsgBox Err.Number ' expect: 53
Err.Clear : fso.CreateFolder fso.BuildPath(base, "sub") : MsgBox Err.Number ' expect: 58
Err.Clear : fso.CreateTextFile path, False : MsgBox Err.Number ' expect: 58
Err.Clear : Set ts = fso.OpenTextFile(path) : ts.Write "x" : MsgBox Err.Number ' expect: 54
Err.Clear : ts.ReadAll : ts.ReadLine : MsgBox Err.Number ' expect: 62
Err.Clear : fso.DeleteFile fso.BuildPath(base, "*.none") : MsgBox Err.Number ' expect: 53
Err.Clear : Set ts = fso.OpenTextFile(path, 3) : MsgBox Err.Number ' expect: 5
On Error GoTo 0
fso.DeleteFolder base
MsgBox fso.FolderExists(base) ' expect: False
