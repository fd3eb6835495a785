// The hand-off to the GUI thread: boxes of the seam, graphical built-ins, table documents,
// members of the classes marked for the GUI thread and the value-table window asked for on a
// worker that owns the engine token run on the GUI thread, which owns the token meanwhile;
// a fatal stop on the worker only prints; the sheet's events only try the token.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localLoadableClasses.h"
#include "support/widgetTestSupport.h"
#include "tableDocument/localSxl.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

using widgetTest::scriptedRecorder;

namespace {

// Runs the work on a worker that owns the engine token, as the step debugger's worker does,
// while this thread processes events; false when it has not ended after ten seconds.
bool workerRun(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        {
            localEngineToken::holder running;
            work();
        }
        done.store(true);
    });
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, 10000);
    worker.join();
    return ended;
}

// Runs one statement in the context on the calling thread.
bool lineRun(const std::u16string& text, localContextUTF8* context)
{
    localReturnStateType state = localReturnStateOk;
    unsigned position = 0;
    return localInterpretatorUTF8::scanStringGetOperatorAndExec(state, text, position, context, false);
}

// Where a scripted answer ran: its thread and whether that thread owned the token.
struct answeredWhere {
    QThread* thread = nullptr;
    bool tokenHeld = false;

    localDialogScripted answer(int button)
    {
        return localDialogScripted::run([this, button](const localDialogRequest&) {
            thread = QThread::currentThread();
            tokenHeld = localEngineToken::heldHere();
            return button;
        });
    }
};

// The table documents shown as windows of their own.
std::vector<localSxl*> sheetsShown()
{
    std::vector<localSxl*> sheets;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (localSxl* sheet : window->findChildren<localSxl*>()) sheets.push_back(sheet);
    return sheets;
}

class GuiThreadHandOff : public testing::Test {
protected:
    std::unique_ptr<localContextUTF8> context{new localContextUTF8(localContextUTF8::globalContext)};

    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets()) delete window;
    }
};

} // namespace

TEST_F(GuiThreadHandOff, SeamBoxOnTheWorkerIsAnsweredOnTheGuiThreadWithTheToken)
{
    answeredWhere where;
    scriptedRecorder recorder{where.answer(localDialogSeam::answerNo)};
    int answer = 0;
    bool tokenBack = false;
    ASSERT_TRUE(workerRun([&] {
        answer = localDialogSeam::question(u"t", u"q", localDialogSeam::answerYes | localDialogSeam::answerNo,
                                           localDialogSeam::answerYes);
        tokenBack = localEngineToken::heldHere();
    }));
    EXPECT_EQ(where.thread, qApp->thread());
    EXPECT_TRUE(where.tokenHeld);
    EXPECT_EQ(answer, localDialogSeam::answerNo);
    EXPECT_TRUE(tokenBack);
    EXPECT_FALSE(localEngineToken::heldHere()); // given back to the worker, which ended
    EXPECT_TRUE(localEngineToken::tryTake());
    localEngineToken::give();
}

TEST_F(GuiThreadHandOff, GraphicalBuiltinsTableDocumentsAndValueTablesRunOnTheGuiThread)
{
    answeredWhere where;
    scriptedRecorder recorder{where.answer(localDialogSeam::answerOk)};
    bool ran = false;
    ASSERT_TRUE(workerRun([&] {
        ran = lineRun(u"MESSAGEBOX('from the worker')", context.get()) &&
              lineRun(u"t = CREATEOBJECT('TABLEDOCUMENT')", context.get()) &&
              lineRun(u"t.CELLTEXTSET(1, 1, 'x')", context.get()) && lineRun(u"t.SHOW('sheet')", context.get()) &&
              lineRun(u"v = CREATEOBJECT('VALUETABLE')", context.get()) &&
              lineRun(u"v.COLUMNADD('a')", context.get()) && lineRun(u"v.SHOW()", context.get());
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(where.thread, qApp->thread()); // the whole built-in ran there, its box too
    EXPECT_TRUE(where.tokenHeld);
    const std::vector<localSxl*> sheets = sheetsShown();
    ASSERT_EQ(sheets.size(), 2u);
    for (localSxl* sheet : sheets) EXPECT_EQ(sheet->thread(), qApp->thread());
    localEngineToken::holder reading;
    EXPECT_TRUE(lineRun(u"t = 0", context.get())); // the sheet value goes on this thread
}

TEST_F(GuiThreadHandOff, BuiltinsOnTheGuiThreadRunInPlace)
{
    answeredWhere where;
    scriptedRecorder recorder{where.answer(localDialogSeam::answerOk)};
    EXPECT_TRUE(lineRun(u"MESSAGEBOX('here')", context.get()));
    EXPECT_EQ(where.thread, qApp->thread());
    EXPECT_FALSE(where.tokenHeld); // nothing took it: no hand-off happened
}

TEST_F(GuiThreadHandOff, FatalStopOnTheWorkerOnlyPrints)
{
    // A box would end the child with 3; the stop itself ends it with 1.
    EXPECT_EXIT(
        {
            localDialogRecorder boxes;
            boxes.onUnscripted = [](const localDialogRequest&) { std::_Exit(3); };
            boxes.script.push_back(localDialogScripted::run([](const localDialogRequest&) -> int { std::_Exit(3); }));
            workerRun([] { localStd::exit_FAILURE(u"stopped on the worker"); });
        },
        testing::ExitedWithCode(1), "Error!!!  stopped on the worker");
}

TEST_F(GuiThreadHandOff, SheetEventsOnlyTryTheToken)
{
    // While a worker owns the token the sheet's activation runs nothing; afterwards it runs.
    localReturnStateType state = localReturnStateOk;
    ASSERT_TRUE(localInterpretatorUTF8::textExec(
        state, u"hits = 0; FUNCTION EVENTCELLACTIVATE(t, r, c) hits = hits + 1; ENDFUNCTION;", context.get()));
    localSxl sheet(context.get());
    std::atomic<int> phase{0};
    std::thread worker([&] {
        localEngineToken::holder running;
        phase.store(1);
        while (phase.load() != 2) std::this_thread::yield();
    });
    while (phase.load() != 1) std::this_thread::yield();
    sheet.gridEventCellActivate();
    phase.store(2);
    worker.join();
    EXPECT_EQ(context->varGetPointerOrNULL(u"HITS")->value->num, 0);
    sheet.gridEventCellActivate();
    EXPECT_EQ(context->varGetPointerOrNULL(u"HITS")->value->num, 1);
}

namespace {

QThread* probedOn = nullptr; // where the probe class's last member ran

bool probeMethod(localReturnStateType&, localContextUTF8*, void*&, const std::u16string&,
                 std::vector<localValueDescription*>*, localValueDescription*& result)
{
    probedOn = QThread::currentThread();
    result = localMemoryManager::getUnusedValueValueDescription();
    return true;
}

bool probeRead(localReturnStateType&, localContextUTF8*, void const*&, const std::u16string&,
               localValueDescription*& result)
{
    probedOn = QThread::currentThread();
    result = localMemoryManager::getUnusedValueValueDescription();
    return true;
}

bool probeWrite(localReturnStateType&, localContextUTF8*, void const*&, const std::u16string&, localValueDescription&)
{
    probedOn = QThread::currentThread();
    return true;
}

} // namespace

TEST_F(GuiThreadHandOff, MembersOfGuiThreadClassesRunOnTheGuiThread)
{
    localClassDeclaration probe;
    probe.guiThreadOnly = true;
    probe.memberAdd(u"M", probeMethod);
    probe.memberAdd(u"~", probeMethod);
    probe.memberAdd(u"A", nullptr, probeWrite, probeRead);
    struct membersFreed { // a declaration does not own its members
        localClassDeclaration& declaration;
        ~membersFreed()
        {
            for (localClassMember* member : declaration.members) delete member;
        }
    } freed{probe};
    int object = 0;
    using member_t = std::function<void()>;
    const std::vector<std::pair<const char*, member_t>> members = {
        {"method",
         [&] {
             localReturnStateType state = localReturnStateOk;
             localValueDescription* result = nullptr;
             probe.methodExec(state, context.get(), &object, u"m", nullptr, result);
             result->linkCounterDec();
         }},
        {"attribute read",
         [&] {
             localReturnStateType state = localReturnStateOk;
             localValueDescription* result = nullptr;
             probe.attrGet(state, context.get(), &object, u"A", result);
             result->linkCounterDec();
         }},
        {"attribute write",
         [&] {
             localReturnStateType state = localReturnStateOk;
             localValueDescription value;
             probe.attrSet(state, context.get(), &object, u"A", value);
         }},
        {"destructor",
         [&] {
             localReturnStateType state = localReturnStateOk;
             probe.objDelete(state, &object);
         }},
    };
    for (const auto& member : members) {
        probedOn = nullptr;
        ASSERT_TRUE(workerRun(member.second)) << member.first;
        EXPECT_EQ(probedOn, qApp->thread()) << member.first;
    }
    probe.guiThreadOnly = false; // the same class unmarked runs where it is called
    probedOn = nullptr;
    ASSERT_TRUE(workerRun(members.front().second));
    EXPECT_NE(probedOn, qApp->thread());
}

TEST_F(GuiThreadHandOff, TheLayersMarkTheirClassesForTheGuiThread)
{
    // Sheets are widgets; database connections and automation objects belong to the GUI thread.
    for (const char16_t* name : {u"TABLEDOCUMENT", u"DATABASE", u"V77"})
        for (localClassDeclaration* declaration : localLoadableClasses::find(name))
            EXPECT_TRUE(declaration->guiThreadOnly) << u8(declaration->nameLat);
    EXPECT_EQ(localLoadableClasses::find(u"DATABASE").size(), 3u);
    for (const char16_t* name : {u"VALUELIST", u"VALUETABLE", u"TEST"})
        for (localClassDeclaration* declaration : localLoadableClasses::find(name))
            EXPECT_FALSE(declaration->guiThreadOnly) << u8(declaration->nameLat);
}
