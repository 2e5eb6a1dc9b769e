//Maya ASCII 2019 scene
//Name: two_adds.ma
//Codeset: UTF-8
requires maya "2019";
requires "MayaTestPlugin" "1.0";
currentUnit -l cm -a deg -t film;
fileInfo "application" "maya";
createNode testAdd -n "first";
	setAttr ".a" 3;
	setAttr ".b" 4;
createNode testAdd -n "second";
	setAttr ".b" 3;
createNode testArraySum -n "holder";
	setAttr ".p" -type "testListData" 3 1 2 3;
connectAttr "first.s" "second.a";
// End of two_adds.ma
