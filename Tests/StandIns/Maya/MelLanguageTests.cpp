// MEL as scripts write it: the built-in functions on strings, numbers, arrays and the environment, the syntax
// beyond commands and expressions (prefix operators, do-while, switch, the conditional operator, vector components,
// matrices, dotted procedure names, commands with parenthesised arguments, explicit types) and what print shows of
// each value.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace MelLanguageTests
{

class MayaMelLanguage : public SceneTest
{
};

TEST_F(MayaMelLanguage, BuiltinFunctions)
{
    ::setenv("MEL_LANGUAGE_TEST", "on", 1);
    ExpectMelResults({
        {"substring(\"hello\", 2, 4)", "ell"},
        {"substring(\"hello\", 1, 5)", "hello"},
        {"substring(\"hello\", 0, 2)", "error"},
        {"substring(\"hello\", 3, 9)", "error"},
        {"string $p[]; tokenize(\"a b  c\", $p)", "3"},
        {"string $p[]; tokenize(\"a b  c\", $p); $p", "{a, b, c}"},
        {"string $p[]; tokenize \"x::y:z\" \":\" $p; $p", "{x, y, z}"},
        {"string $p[] = {\"old\"}; tokenize(\"\", $p); size($p)", "0"},
        {"tokenize(\"a b\", \"c\")", "error"}, // the buffer must be a variable
        {"match(\"[0-9]+\", \"abc123def45\")", "123"},
        {"match(\"^a.c$\", \"abc\")", "abc"},
        {"match(\"x\", \"abc\")", ""},
        {"match(\"(\", \"abc\")", "error"},
        {"gmatch(\"pCube12\", \"pCube*\")", "1"},
        {"gmatch(\"pCube12\", \"pCube?\")", "0"},
        {"gmatch(\"b\", \"[a-c]\")", "1"},
        {"gmatch(\"d\", \"[!a-c]\")", "1"},
        {"tolower(\"MiXeD 1\")", "mixed 1"},
        {"toupper(\"MiXeD 1\")", "MIXED 1"},
        {"strip(\"\\t  two words \\n\")", "two words"},
        {"abs(-3)", "3"},
        {"abs(-2.5)", "2.5"},
        {"abs(<<-1, 2, -3>>)", "<<1, 2, 3>>"},
        {"floor(2.7)", "2"},
        {"floor(-2.5)", "-3"},
        {"sqrt(16)", "4"},
        {"sqrt(-1)", "error"},
        {"pow(2, 10)", "1024"},
        {"size(\"four\")", "4"},
        {"size({1, 2, 3})", "3"},
        {"int $a[] = {5, 6}; size $a", "2"},
        {"sort({\"b\", \"a\", \"c\"})", "{a, b, c}"},
        {"sort({3, 1, 2})", "{1, 2, 3}"},
        {"int $a[] = {1, 2}; clear $a; size($a)", "0"},
        {"getenv(\"MEL_LANGUAGE_TEST\")", "on"},
        {"getenv(\"MEL_LANGUAGE_TEST_UNSET\")", ""},
        {"whatIs(\"ls\")", "Command"},
        {"int $counted; whatIs(\"$counted\")", "int variable"},
        {"string $names[]; whatIs(\"$names\")", "string[] variable"},
        {"global proc helperProc() {} whatIs(\"helperProc\")", "Mel procedure entered interactively."},
        {"whatIs(\"noSuchThing\")", "Unknown"},
        {"exists(\"tokenize\")", "1"},
        {"exists(\"createNode\")", "1"},
        {"exists(\"noSuchThing\")", "0"},
        {"size()", "error"},
    });
}

TEST_F(MayaMelLanguage, Syntax)
{
    ExpectMelResults({
        {"int $i = 5; ++$i", "6"},
        {"int $i = 5; --$i; $i", "4"},
        {"int $i = 5; $i++", "5"},
        {"int $i = 5; $i--; $i", "4"},
        {"++5", "error"},
        {"int $k = 0; do { $k++; } while ($k < 3); $k", "3"},
        {"int $k = 10; do $k++; while ($k < 3); $k", "11"}, // the body runs once
        {"int $k = 0; do { $k++; if ($k == 2) break; } while (1); $k", "2"},
        {"int $x = 3; string $r; switch ($x) { case 1: $r = \"one\"; break; case 3: $r = \"three\"; "
         "case 4: $r += \"+four\"; break; default: $r = \"other\"; } $r",
         "three+four"},
        {"string $r; switch (\"b\") { case \"a\": $r = \"A\"; break; default: $r = \"D\"; } $r", "D"},
        {"string $r = \"none\"; switch (9) { case 1: $r = \"one\"; } $r", "none"},
        {"switch (1) { $x = 1; }", "error"},
        {"2 > 1 ? \"yes\" : \"no\"", "yes"},
        {"int $n = 0; $n ? 10 : 1 < 2 ? 20 : 30", "20"},
        {"vector $v = <<1, 2, 3>>; $v.y", "2"},
        {"vector $v = <<1, 2, 3>>; $v.x + $v.z", "4"},
        {"vector $v; $v.x = 1", "error"},
        {"int $i = 1; $i.x", "error"},
        {"matrix $m[2][3]; $m[1][2]", "0"},
        {"matrix $m[2][2] = <<1, 2; 3, 4>>; $m[1][0]", "3"},
        {"matrix $m[2][2] = <<1, 2; 3, 4>>; $m[0][1] = 9; $m", "<<1, 9; 3, 4>>"},
        {"matrix $m[2][2] = <<1, 2; 3, 4>>; matrix $p[2][2] = $m * $m; $p", "<<7, 10; 15, 22>>"},
        {"matrix $m[1][3] = <<1, 2, 3>>; $m", "<<1, 2, 3>>"},
        {"matrix $m[2][2] = <<1, 2, 3>>", "error"},
        {"matrix $m[2][2]; $m[2][0]", "error"},
        {"<<1, 2; 3>>", "error"},
        {"global proc string ns.greet(string $who) { return (\"hi \" + $who); } ns.greet(\"you\")", "hi you"},
        {"global proc int ns.twice(int $x) { return 2 * $x; } ns.twice 4", "8"},
        {"createNode transform -n t; setAttr (\"t\" + \".tx\") (1 + 2); getAttr t.tx", "3"},
        {"size(\"ab\") + size(\"c\")", "3"},
        // A declared value is the variable's own: the source variable keeps its elements.
        {"float $a[] = {1, 2}; float $b[] = $a; $b[0] = 5; $a[0] + $b[0]", "6"},
        {"int $a[] = {1, 2}; float $b[] = $a; $b[1] + size($a)", "4"},
        {"createNode transform -n u; setAttr u.ty 2; float $p[] = `getAttr u.translate`; $p[1] + size($p)", "5"},
        {"global float $hvDeclared[] = {3, 4}; global float $hvDeclared[]; $hvDeclared[1]", "4"},
        // An element set beyond the end grows the array with zeros.
        {"float $grown[]; $grown[3] = 1; $grown[0] + $grown[1] + $grown[2] + size($grown)", "4"},
        {"float $grown[] = {5}; $grown[2] = 1; $grown[1]", "0"},
        // Explicit types: the operand converted, before the operators around it apply.
        {"(int) 7.5", "7"},
        {"(int) -7.5", "-7"},
        {"(float) 7 / 2", "3.5"},
        {"7 / 2", "3"},
        {"(string) 500 + 5", "5005"},
        {"(int) \"3.14\" + 1", "4"},
        {"float $f = 2.9; ( int ) $f", "2"},
        {"int $int = 4; ($int) + 1", "5"},
        {"(vector) 1", "error"},
    });
}

TEST_F(MayaMelLanguage, PrintShowsEachKindOfValueAsMayaDoes)
{
    // Vectors print as their three numbers with spaces, arrays one element a line, numbers without trailing zeros.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"vector $v = <<1, 2.5, -3>>; print $v;", "1 2.5 -3"},
        {"vector $v = <<1, 2.5, -3>>; print($v);", "1 2.5 -3"},
        {"print (<<0, 0, 1>> * 2);", "0 0 2"},
        {"print (\"at \" + <<1, 2, 3>>);", "at 1 2 3"},
        {"int $a[] = {3, 1}; print $a;", "3\n1\n"},
        {"float $f[] = {1.5, 2}; print $f;", "1.5\n2\n"},
        {"string $s[] = {\"x\", \"y\"}; print $s;", "x\ny\n"},
        {"print 2.50;", "2.5"},
        {"print (7 / 2);", "3"},
        {"print \"text\\n\";", "text\n"},
    };
    for (const auto& c : cases)
    {
        messages.clear();
        ASSERT_TRUE(Mel(c.first)) << c.first;
        std::string printed;
        for (const auto& m : messages)
            if (m.first == -1)
                printed += m.second;
        EXPECT_EQ(printed, c.second) << c.first;
    }
}

} // namespace MelLanguageTests
