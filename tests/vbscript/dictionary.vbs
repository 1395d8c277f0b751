Set d = CreateObject("Scripting.Dictionary")
d.Add "b", 2
d.Add "a", 1
d("c") = 3
MsgBox d.Count & " " & Join(d.Keys, ",") & " " & Join(d.Items, ",") ' expect: 3 b,a,c 2,1,3
MsgBox d.Exists("a") & d.Exists("A") & d.Exists("zz") ' expect: TrueFalseFalse
x = d("missing")
MsgBox d.Count & " " & IsEmpty(x) ' expect: 4 True
d.Remove "missing"
d.Key("a") = "alpha"
MsgBox Join(d.Keys, ",") & " " & d("alpha") & " " & d.Item("b") ' expect: b,alpha,c 1 2
d.Add 1, "one"
MsgBox d(1) & " " & d.Exists("1") & " " & d.Exists(1.0) ' expect: one False True
s = ""
For Each k In d : s = s & k & ";" : Next
MsgBox s ' expect: b;alpha;c;1;
d.RemoveAll
MsgBox d.Count ' expect: 0
d.CompareMode = vbTextCompare
d.Add "Key", 1
MsgBox d.Exists("KEY") & " " & d.CompareMode ' expect: True 1
Set d2 = CreateObject("Scripting.Dictionary")
Set d2("obj") = d
MsgBox d2("obj").Count & " " & TypeName(d) ' expect: 1 Dictionary
On Error Resume Next
d.Add "key", 2 : MsgBox Err.Number ' expect: 457
Err.Clear : d.Remove "nothing" : MsgBox Err.Number ' expect: 32811
Err.Clear : d.CompareMode = 0 : MsgBox Err.Number ' expect: 5
Err.Clear : d.Add Array(1), 1 : MsgBox Err.Number ' expect: 13
Err.Clear : d.Key("none") = "x" : MsgBox Err.Number ' expect: 32811
Err.Clear : n = d.NoSuchMember : MsgBox Err.Number ' expect: 438
