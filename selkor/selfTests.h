// selkor's self-test functions: each sets up a small case, runs one facility of the
// library and prints what came out. Nothing calls them; they are linked into selkor.
#pragma once

void CodePageMessage();
int testFileWithInt(char* fileName);
int testFileWithStream();
int testStdTime1();
int testStdTime2();
int testFile();
int testInterpretator201116();
int testCyrillic();
int testInterpretator2VerBefor200331();
int testInterpretator1();
int testInterpretator1VerBefor200331();
int testExpressionEvaluate();
bool testBoolExpressionEvaluate();
bool testInterpretatorOOP2();
int testInterpretatorOOP1();
