// The dialog seam: its default answers without a front end, and the recorder that tests
// answer through (scripted buttons, names, numbers, functions on the live request).
#include <gtest/gtest.h>

#include "base/localDialogSeam.h"

// No recorder is alive here, so each call has to return at once with its default: false, the
// default button, or 0.
TEST(localDialogSeam, withoutFrontEndNothingIsShownAndDefaultsAnswer)
{
    EXPECT_FALSE(localDialogSeam::critical(u"title", u"text"));
    EXPECT_EQ(localDialogSeam::question(u"q", u"?", localDialogSeam::answerYes | localDialogSeam::answerNo,
                                        localDialogSeam::answerNo),
              localDialogSeam::answerNo);
    EXPECT_FALSE(localDialogSeam::questionOkCancel(u"q", u"?"));
    // The name and the number below start with values of their own, so that a call which fails but
    // still writes to its output would be noticed.
    std::u16string name = u"kept";
    EXPECT_FALSE(localDialogSeam::fileNameGet(false, u"open", u".", u"*", name));
    EXPECT_EQ(name, u"kept");
    int value = 5;
    EXPECT_FALSE(localDialogSeam::integerGet(u"n", u"label", value, 0, 10));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(localDialogSeam::exec(nullptr, u"own"), 0);
    // These two return nothing to compare; the test only asks that they come back without a front
    // end.
    localDialogSeam::information(u"i", u"t", u"d", 2);
    localDialogSeam::beep();
}

TEST(localDialogSeam, recorderAnswersFromItsScriptInOrder)
{
    {
        localDialogRecorder recorder;
        // One entry is used up per dialog, in call order, while beeps take none. The first entry
        // answers with no button, yet critical is expected to give true: its result tells that the
        // box was answered, not which button was pressed.
        recorder.script = {localDialogScripted::button(localDialogSeam::answerNone),
                           localDialogScripted::button(localDialogSeam::answerOk),
                           localDialogScripted::name(u"/tmp/a.prg"),
                           localDialogScripted::cancel(),
                           localDialogScripted::number(42),
                           localDialogScripted::run([](const localDialogRequest& r) {
                               // The address 0x10 is only compared, never followed. Getting 7 and
                               // not -1 proves that the request carries the very pointer given to
                               // exec.
                               return r.dialog == reinterpret_cast<void*>(0x10) ? 7 : -1;
                           })};
        EXPECT_TRUE(localDialogSeam::critical(u"first", u"one"));
        EXPECT_TRUE(localDialogSeam::questionOkCancel(u"sure?", u"really"));
        std::u16string name;
        EXPECT_TRUE(localDialogSeam::fileNameGet(true, u"save", u"dir", u"*.prg", name));
        EXPECT_EQ(name, u"/tmp/a.prg");
        EXPECT_FALSE(localDialogSeam::fileNameGet(false, u"open", u"dir", u"*", name));
        int value = 1;
        EXPECT_TRUE(localDialogSeam::integerGet(u"n", u"how many", value, 0, 100));
        EXPECT_EQ(value, 42);
        EXPECT_EQ(localDialogSeam::exec(reinterpret_cast<void*>(0x10), u"own"), 7);
        localDialogSeam::beep();
        localDialogSeam::beep();

        // Six dialogs are recorded, the cancelled one included; the two beeps are counted apart.
        ASSERT_EQ(recorder.shown.size(), 6u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(recorder.shown[1].kind, localDialogRequest::kindQuestion);
        // questionOkCancel takes no default from its caller, so this fixes Cancel as the button it
        // presets.
        EXPECT_EQ(recorder.shown[1].defaultButton, localDialogSeam::answerCancel);
        EXPECT_EQ(recorder.shown[2].kind, localDialogRequest::kindFileSave);
        EXPECT_EQ(recorder.shown[2].filter, u"*.prg");
        EXPECT_TRUE(recorder.shown[2].selectedFilter.empty());
        // The request keeps the number the dialog started with, 1, although the variable itself
        // has become 42 by now.
        EXPECT_EQ(recorder.shown[4].number, 1);
        EXPECT_EQ(recorder.beeps, 2);
        EXPECT_TRUE(recorder.script.empty());
        EXPECT_TRUE(recorder.unscripted.empty());

        // Unscripted: a critical box answers OK; anything else is kept and gets its default.
        EXPECT_TRUE(localDialogSeam::critical(u"c", u"t", true));
        EXPECT_TRUE(recorder.shown.back().arrowCursor);
        // The default is Yes here and was No in the test without a front end, so the answer is
        // seen to follow the argument and not a fixed button.
        EXPECT_EQ(localDialogSeam::question(u"q", u"?", localDialogSeam::answerYes | localDialogSeam::answerNo,
                                            localDialogSeam::answerYes),
                  localDialogSeam::answerYes);
        // Just the question is listed: the unscripted critical box before it does not count as
        // unexpected.
        ASSERT_EQ(recorder.unscripted.size(), 1u);
        EXPECT_EQ(recorder.unscripted[0].title, u"q");
    }
    // The recorder went out of scope with the block above, so the default answer must be back.
    EXPECT_FALSE(localDialogSeam::critical(u"after", u"recorder"));
}

// The file request carries the filter selected at first; the answer gives the one chosen,
// and a cancel leaves both name and filter as they were.
TEST(localDialogSeam, fileRequestCarriesTheSelectedFilterBothWays)
{
    localDialogRecorder recorder;
    recorder.script = {localDialogScripted::name(u"/tmp/a.prg", u"B (*.prg)"), localDialogScripted::cancel()};
    // The starting filter is not among those offered below, which shows that it is recorded as
    // given.
    std::u16string name, filter = u"*.jpg";
    EXPECT_TRUE(localDialogSeam::fileNameGet(false, u"Open file:", u"/tmp", u"A (*.a);;B (*.prg);;", name, filter));
    EXPECT_EQ(name, u"/tmp/a.prg");
    EXPECT_EQ(filter, u"B (*.prg)");
    EXPECT_FALSE(localDialogSeam::fileNameGet(false, u"Open file:", u"/tmp", u"A (*.a);;", name, filter));
    EXPECT_EQ(name, u"/tmp/a.prg");
    EXPECT_EQ(filter, u"B (*.prg)");
    ASSERT_EQ(recorder.shown.size(), 2u);
    EXPECT_EQ(recorder.shown[0].selectedFilter, u"*.jpg");
    // The second request starts from the filter that the first answer wrote, because both calls
    // share the variable.
    EXPECT_EQ(recorder.shown[1].selectedFilter, u"B (*.prg)");
}
