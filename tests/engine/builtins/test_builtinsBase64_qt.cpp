// Tests of the Base64 file built-ins in the Qt build: appending the decoded bytes and
// reading a file back as Base64 text, through the evaluator.
#include <gtest/gtest.h>

#include "support/test_builtinsSupport.h"
#include "support/test_stringSupport.h"

using namespace builtinsTest;

TEST_F(Builtins, Base64FilesInTheGraphicalBuild)
{
    textTest::tempFolder folder;
    const std::string file = folder / "b.bin";
    const std::string name = "'" + file + "'";
    expectAll({
        {"BASE64APPENDTOFILE('QUJD', " + name + ")", "TRUE"},
        {"BASE64APPENDTOFILE('AAEK/w==', " + name + ")", "TRUE"},
        {"BASE64FROMFILE(" + name + ")", "\"QUJDAAEK/w==\""},
        {"BASE64FROMFILE('" + folder / "none" + "')", state(localReturnStateFileNotFound)},
        {"BASE64APPENDTOFILE('QUJD', '" + folder / "no/dir/x" + "')", "FALSE"},
        {"BASE64APPENDTOFILE('QUJD')", state(localReturnStateArgCount)},
    });
    EXPECT_EQ(textTest::hexOf(textTest::fileBytesGet(file)), textTest::hexOf(std::string("ABC\0\x01\n\xff", 7)));
}
