/*
 * Checks the speech service without sound by giving it a factory of fake engines that log each
 * call. The tests drive the service and then compare three things: its state, the notifications
 * sent to its listener and the calls that reached the engine. init() must come first, because it
 * asks the factory for the engine, and a repeated init() replaces it. A last table covers the
 * cleaning of verse text before it is spoken.
 */
#include "tessarine/app/SpeechEngine.h"
#include "tessarine/app/TtsService.h"

#include "FakeSpeechEngine.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tessarine;
using State = SpeechEngine::State;

namespace {

using FakeEngine = tessarine::testing::FakeSpeechEngine;

class TtsServiceTest : public ::testing::Test
{
protected:
    // The lambda uses engines, which is declared later and not yet constructed at this point. That
    // works because the factory first runs in init(), not in the constructor.
    TtsService service{[this] {
        auto engine = std::make_unique<FakeEngine>();
        engines.push_back(engine.get());
        return std::unique_ptr<SpeechEngine>(std::move(engine));
    }};
    std::vector<FakeEngine *> engines; // owned by the service; only the last is alive
    int callbacks = 0;
    // Context of the listener set by attach(); the service stops calling a listener whose owner
    // has been destroyed.
    QObject owner;

    // Valid only after an init() that made an engine, since back() on an empty vector is
    // undefined.
    FakeEngine *engine() { return engines.back(); }
    void attach() { service.setStateChangeCallback(&owner, [this] { ++callbacks; }); }
};

} // namespace

TEST_F(TtsServiceTest, EveryOperationBeforeInitDoesNothing)
{
    // The listener is set first, so that a stray notification would be counted.
    attach();
    service.speak(QStringLiteral("In the beginning"));
    service.pause();
    service.resume();
    service.stop();
    service.dispose();
    EXPECT_TRUE(engines.empty());
    EXPECT_FALSE(service.isInitialized());
    EXPECT_FALSE(service.state().has_value());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TtsServiceTest, PlayPauseResumeStopWalkTheStates)
{
    attach();
    service.init();
    ASSERT_EQ(engines.size(), 1u);
    EXPECT_TRUE(service.isInitialized());
    EXPECT_FALSE(service.isSpeaking());

    service.speak(QStringLiteral("God's word"));
    EXPECT_TRUE(service.isSpeaking());
    // Still one after init() and speak(): a first init() notifies nobody.
    EXPECT_EQ(callbacks, 1);

    service.pause();
    EXPECT_TRUE(service.isPaused());
    EXPECT_FALSE(service.isSpeaking());
    EXPECT_EQ(callbacks, 2);

    service.resume();
    EXPECT_TRUE(service.isSpeaking());
    EXPECT_EQ(callbacks, 3);

    service.stop();
    EXPECT_EQ(service.state(), State::Stopped);
    // The log shows the text as cleaned, so "God's word" arrives as "Gods word".
    EXPECT_EQ(engine()->calls,
              (QStringList{QStringLiteral("say:Gods word"), QStringLiteral("pause"), QStringLiteral("resume"),
                           QStringLiteral("stop")}));
}

TEST_F(TtsServiceTest, SpeakingOverSpeechOrPauseStopsFirst)
{
    service.init();
    service.speak(QStringLiteral("one"));
    service.speak(QStringLiteral("two"));
    service.pause();
    service.speak(QStringLiteral("three"));
    // A stop precedes "two", which interrupts speech, and "three", which interrupts a pause, but
    // not "one", as the engine was idle.
    EXPECT_EQ(engine()->calls,
              (QStringList{QStringLiteral("say:one"), QStringLiteral("stop"), QStringLiteral("say:two"),
                           QStringLiteral("pause"), QStringLiteral("stop"), QStringLiteral("say:three")}));
    EXPECT_TRUE(service.isSpeaking());
}

TEST_F(TtsServiceTest, StopWhileIdleStillNotifies)
{
    attach();
    service.init();
    int changed = 0;
    QObject::connect(&service, &TtsService::stateChanged, [&] { ++changed; });
    // Nothing was playing, yet the listener and the signal must each fire once, so a caller
    // waiting for the stop hears of it.
    service.stop();
    EXPECT_EQ(service.state(), State::Stopped);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(changed, 1);
}

TEST_F(TtsServiceTest, EngineErrorShowsTheSnackbarAndStops)
{
    attach();
    service.init();
    service.speak(QStringLiteral("text"));
    QList<QStringList> errors;
    QObject::connect(&service, &TtsService::errorOccurred,
                     [&](const QString &title, const QString &message) { errors.append({title, message}); });
    // speak() has already notified, so the error is measured as a difference.
    const int before = callbacks;

    engine()->fail(QStringLiteral("audio device gone"));

    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], (QStringList{QStringLiteral("Error"), QStringLiteral("An error occured, sorry.")}));
    EXPECT_EQ(service.errorMessage(), QStringLiteral("An error occured, sorry."));
    EXPECT_EQ(service.state(), State::Stopped);
    EXPECT_EQ(callbacks, before + 1);
}

TEST_F(TtsServiceTest, InitReplacesEngineAndListenerFollowsLastOwner)
{
    attach();
    service.init();
    service.speak(QStringLiteral("first"));
    // Read it only until the next init(), which destroys this engine.
    FakeEngine *first = engine();
    EXPECT_EQ(first->calls.size(), 1);

    int secondCallbacks = 0;
    {
        // The inner scope ends the life of this owner while the service lives on.
        QObject second;
        service.setStateChangeCallback(&second, [&] { ++secondCallbacks; });
        service.init(); // stops and forgets the first engine
        ASSERT_EQ(engines.size(), 2u);
        EXPECT_EQ(service.state(), State::Stopped);
        // Replacing an engine that was speaking counts as a change to Stopped, and it goes to the
        // new listener alone.
        EXPECT_EQ(secondCallbacks, 1);
        service.speak(QStringLiteral("second"));
        EXPECT_EQ(secondCallbacks, 2);
        EXPECT_EQ(engine()->calls, QStringList{QStringLiteral("say:second")});
    }
    // The listener's owner is gone: state changes still land, nobody is called.
    const int before = callbacks;
    service.pause();
    EXPECT_TRUE(service.isPaused());
    EXPECT_EQ(secondCallbacks, 2);
    EXPECT_EQ(callbacks, before);
}

TEST_F(TtsServiceTest, FactoryWithoutEngineLeavesServiceSilent)
{
    TtsService silent{[] { return std::unique_ptr<SpeechEngine>(); }};
    // Initialised does not mean able to speak: with a null engine the calls are ignored and the
    // state stays empty.
    silent.init();
    EXPECT_TRUE(silent.isInitialized());
    silent.speak(QStringLiteral("x"));
    silent.stop();
    EXPECT_FALSE(silent.state().has_value());
}

// Tags go before spaces are collapsed, so the gap before "{H1}{H2}" leaves no trailing blank. In
// "a{b{H1}c}d" only {H1} matches; the group formed by its removal is kept, giving "a{bc}d".
TEST(TtsCleaning, SpokenTextLosesMarkup)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"In the beginning{H7225} God{H430} created{H1254}", "In the beginning God created"},
        {"And God's `word` said", "And Gods word said"},
        {"without form; <FI>and<Fi> darkness", "without form; and darkness"},
        {"<fi>x<FI>", "x"},
        {"  a \n\t b  {H1}{H2} ", "a b"},
        {"word{G25}, that", "word, that"},
        // Only brace groups without inner braces go, in one pass.
        {"a{b{H1}c}d", "a{bc}d"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TtsService::cleanVerseText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
