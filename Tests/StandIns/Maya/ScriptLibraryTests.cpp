// The standard MEL procedures pipeline scripts call (strings, string arrays, names, vectors, the version), arrays
// passed to procedures by reference, the file procedures and array variables given to setAttr, each checked
// against the results Maya's documentation gives.
#include <cstdio>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace ScriptLibraryTests
{

class MayaScriptLibrary : public SceneTest
{
};

TEST_F(MayaScriptLibrary, StringProcedures)
{
    ExpectMelResults({
        {"substituteAllString(\"one + two + three + four\", \"+\", \"plus\")", "one plus two plus three plus four"},
        {"substituteAllString(\"aaaa\", \"aa\", \"b\")", "bb"},
        {"substituteAllString(\"a.b.c\", \".\", \"..\")", "a..b..c"}, // the replacement is not searched again
        {"substituteAllString(\"abc\", \"\", \"x\")", "abc"},
        {"substituteAllString(\"abc\", \"d\", \"x\")", "abc"},
        // substitute: the first match of a regular expression.
        {"substitute(\"-%.*%-\", \"Hello -%there%-\", \"Mel\")", "Hello Mel"},
        {"substitute(\"foo\", \"Hello -%there%-\", \"Mel\")", "Hello -%there%-"},
        {"substitute(\"o\", \"foo\", \"0\")", "f0o"},
        {"substitute(\"[0-9]+$\", \"pCube12\", \"\")", "pCube"},
        {"substitute(\"(\", \"x\", \"y\")", "error"},
    });
}

TEST_F(MayaScriptLibrary, StringArrayProcedures)
{
    ExpectMelResults({
        {"string $a[] = {\"light1\", \"light2\"}; string $b[] = {\"light3\", \"light4\", \"light5\"};"
         "stringArrayCatenate($a, $b)",
         "{light1, light2, light3, light4, light5}"},
        {"string $e[]; stringArrayCatenate($e, {\"x\"})", "{x}"},
        {"string $l[] = {\"d\", \"b\", \"c\", \"c\", \"a\", \"a\", \"b\"}; stringArrayRemoveDuplicates($l)",
         "{d, b, c, a}"},
        {"string $l[] = {\"d\", \"d\"}; stringArrayRemoveDuplicates($l); $l", "{d, d}"}, // the argument is kept
        // appendStringArray changes its first argument, in function and command syntax.
        {"string $to[] = {\"a\", \"b\", \"c\"}; string $from[] = {\"d\", \"e\", \"f\"};"
         "appendStringArray($to, $from, 2); $to",
         "{a, b, c, d, e}"},
        {"string $to[] = {\"a\"}; string $from[] = {\"d\", \"e\"}; appendStringArray $to $from 2; $to", "{a, d, e}"},
        {"string $to[] = {\"a\"}; string $from[] = {\"d\"}; appendStringArray($to, $from, 5); $to", "{a, d}"},
        {"string $to[] = {\"a\"}; string $from[] = {\"d\"}; appendStringArray($to, $from, -1); $to", "{a}"},
        {"string $to[]; appendStringArray($to, {\"p\", \"q\"}, 2); $to", "{p, q}"},
    });
}

TEST_F(MayaScriptLibrary, ArraysArePassedToProceduresByReference)
{
    ASSERT_TRUE(Mel("proc fred(string $myArray[]) { for ($i = 0; $i < size($myArray); ++$i) $myArray[$i] = \"fred\";"
                    "$myArray[$i] = \"flintstone\"; }"
                    "proc addOne(int $values[], int $n) { $values[size($values)] = $n; $n = 0; }"));
    ExpectMelResults({
        {"string $a[] = {\"one\", \"two\"}; fred($a); $a", "{fred, fred, flintstone}"},
        {"string $a[] = {\"one\"}; fred $a; $a", "{fred, flintstone}"},
        // Scalars stay copies; an array of another type is converted and so is a copy too.
        {"int $v[] = {1}; int $n = 5; addOne($v, $n); $n", "5"},
        {"int $v[] = {1}; addOne($v, 7); addOne($v, 8); $v", "{1, 7, 8}"},
        {"float $f[] = {1.5}; addOne($f, 7); $f", "{1.5}"},
        {"string $a[] = {\"x\"}; fred({\"literal\"}); $a", "{x}"},
    });
}

TEST_F(MayaScriptLibrary, NamesVectorsAndTheVersion)
{
    ASSERT_TRUE(Mel("polySphere -name sphere1; group -n g sphere1; createNode transform -n sphere2"));
    ExpectMelResults({
        {"longNameOf(\"sphere1\")", "|g|sphere1"},
        {"longNameOf(\"sphereShape1\")", "|g|sphere1|sphereShape1"},
        {"longNameOf(\"g|sphere1\")", "|g|sphere1"},
        {"longNameOf(\"time1\")", "time1"},
        {"longNameOf(\"sphere*\")", ""}, // not unique
        {"longNameOf(\"nothing\")", ""},
        {"mag(<<3, 4, 12>>)", "13"},
        {"mag(<<0, 0, 0>>)", "0"},
        {"vector $v = <<-1, 0, 0>>; mag($v)", "1"},
        {"getApplicationVersionAsFloat() == (float) `about -v`", "1"},
        {"getApplicationVersionAsFloat() >= 2.5", "1"},
    });
}

TEST_F(MayaScriptLibrary, FilesAreWrittenAppendedAndRead)
{
    const std::string path = OutputPath("script_file.txt");
    std::remove(path.c_str());
    const std::string quoted = "\"" + path + "\"";
    ASSERT_TRUE(Mel("$id = `fopen " + quoted +
                    "`; fprint $id \"Hello there\\n\"; fprint $id 42; fprint $id \"\\n\";"
                    "fclose $id;"));
    EXPECT_EQ(ReadFile(path), "Hello there\n42\n");
    ASSERT_TRUE(Mel("$id = `fopen " + quoted + " \"a\"`; fprint $id (<<1, 2, 3>>); fclose $id;"));
    EXPECT_EQ(ReadFile(path), "Hello there\n42\n1 2 3");
    ExpectMelResults({
        {"$id = `fopen " + quoted +
             " \"r\"`; string $lines[]; while (!feof($id)) $lines[size($lines)] = "
             "strip(`fgetline $id`); fclose $id; $lines",
         "{Hello there, 42, 1 2 3}"},
        {"$id = fopen(" + quoted + ", \"r\"); string $first = fgetline($id); fclose($id); $first", "Hello there\n"},
        // fopen gives 0 for a file it cannot open or a mode it does not know.
        {"fopen(\"" + OutputPath("no/such/folder/f.txt") + "\", \"w\")", "0"},
        {"fopen(\"" + OutputPath("no_such_file.txt") + "\", \"r\")", "0"},
        {"fopen(" + quoted + ", \"x\")", "0"},
        // Ids of files not open fail, and a closed file's id is no longer open.
        {"fprint 0 \"x\"", "error"},
        {"$id = `fopen " + quoted + " \"r\"`; fclose $id; fgetline $id", "error"},
        {"$id = `fopen " + quoted + " \"r\"`; fclose $id; fclose $id", "error"},
    });
    EXPECT_TRUE(hasError("no file is open with the id 0"));
    EXPECT_EQ(ReadFile(path), "Hello there\n42\n1 2 3") << "reading leaves the file as it was";
}

TEST_F(MayaScriptLibrary, SetAttrTakesArrayVariablesWithAComputedSize)
{
    ASSERT_TRUE(Mel("createNode transform -n n; addAttr -ln names -dt stringArray n;"
                    "addAttr -ln weights -dt doubleArray n; addAttr -ln ids -dt Int32Array n;"));
    ExpectMelResults({
        {"string $l[] = {\"a\", \"b c\", \"\"}; setAttr n.names -type stringArray (size($l)) $l; getAttr n.names",
         "{a, b c, }"},
        {"string $l[] = {\"x\"}; setAttr -type stringArray n.names 2 $l \"y\"; getAttr n.names", "{x, y}"},
        {"float $w[] = {0.5, 2}; setAttr n.weights -type doubleArray (size($w)) $w; getAttr n.weights", "{0.5, 2}"},
        {"int $i[] = {3, 4, 5}; setAttr n.ids -type Int32Array (size($i)) $i; getAttr n.ids", "{3, 4, 5}"},
        {"string $l[] = {\"x\"}; setAttr n.names -type stringArray 2 $l", "error"}, // fewer strings than the size
        {"getAttr n.names", "{x, y}"},
    });
}

} // namespace ScriptLibraryTests
