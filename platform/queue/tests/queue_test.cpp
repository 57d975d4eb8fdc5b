// queue_test.cpp -- the shared queue's own rules that no conformance case
// reaches: which repeats join, which size message is replaced, the rings'
// limits, and the text kept for TranslateMessage. Fed directly, on the
// fake port (its pump and system commands do nothing here).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "platform/keys.h"
#include "platform/message_record.h"
#include "platform/queue/key_places.h"
#include "platform/queue/queue.h"

namespace {

char windowObject, otherObject;
HWND const kWindow = reinterpret_cast<HWND>(&windowObject);
HWND const kOther = reinterpret_cast<HWND>(&otherObject);

const LPARAM kRepeat = KeyParam(0x1E, false, true, false); // A, held
const UINT kOwnMessage = 0x0400;                           // a message of the program's own

class Queue : public ::testing::Test {
  protected:
    void SetUp() override { FakeReset(); }

    // Takes every message left, oldest first.
    std::vector<MSG> TakeAll() {
        std::vector<MSG> taken;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(message);
        }
        return taken;
    }

    // The characters TranslateMessage posts for a key message.
    std::u32string Typed(const MSG& key) {
        EXPECT_TRUE(TranslateMessage(&key));
        std::u32string typed;
        MSG message;
        while (PeekMessageA(&message, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE)) {
            typed += (char32_t)message.wParam;
        }
        return typed;
    }
};

TEST_F(Queue, ARepeatJoinsOnlyTheNewestInputOfItsKey) {
    const struct {
        const char* what;
        MSG first, second;
        bool joins;
    } cases[] = {
        {"repeat", MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat),
         MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat), true},
        {"with Alt", MessageRecord(kWindow, WM_SYSKEYDOWN, 'A', kRepeat),
         MessageRecord(kWindow, WM_SYSKEYDOWN, 'A', kRepeat), true},
        {"first press",
         MessageRecord(kWindow, WM_KEYDOWN, 'A', KeyParam(0x1E, false, false, false)),
         MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat), false},
        {"a fresh press", MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat),
         MessageRecord(kWindow, WM_KEYDOWN, 'A', KeyParam(0x1E, false, false, false)), false},
        {"another key", MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat),
         MessageRecord(kWindow, WM_KEYDOWN, 'B', kRepeat), false},
        {"another window", MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat),
         MessageRecord(kOther, WM_KEYDOWN, 'A', kRepeat), false},
        {"count full", MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat | 0xFFFF),
         MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat), false},
    };
    for (const auto& c : cases) {
        SetUp();
        QueueInput(c.first);
        QueueInput(c.second);
        std::vector<MSG> taken = TakeAll();
        ASSERT_EQ(taken.size(), c.joins ? 1u : 2u) << c.what;
        if (c.joins) {
            EXPECT_EQ(taken[0].lParam, (c.first.lParam & ~(LPARAM)0xFFFF) | 2) << c.what;
        }
    }
    // A posted message between them does not part the two inputs.
    SetUp();
    QueueInput(MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat));
    QueuePost(MessageRecord(kWindow, WM_ACTIVATE, WA_ACTIVE, 0));
    QueueInput(MessageRecord(kWindow, WM_KEYDOWN, 'A', kRepeat));
    EXPECT_EQ(TakeAll().size(), 2u);
}

TEST_F(Queue, AReportedSizeReplacesTheQueuedSizeOfItsWindowInPlace) {
    QueueSize(kWindow, MAKELPARAM(1, 1));
    QueuePost(MessageRecord(kWindow, WM_ACTIVATE, WA_ACTIVE, 0));
    QueueSize(kOther, MAKELPARAM(2, 2));
    QueueSize(kWindow, MAKELPARAM(3, 3));
    // A size posted as a message is a message of its own.
    QueuePost(MessageRecord(kWindow, WM_SIZE, 0, MAKELPARAM(4, 4)));
    std::vector<MSG> taken = TakeAll();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].lParam, MAKELPARAM(3, 3));
    EXPECT_EQ(taken[1].message, (UINT)WM_ACTIVATE);
    EXPECT_EQ(taken[2].lParam, MAKELPARAM(2, 2));
    EXPECT_EQ(taken[3].lParam, MAKELPARAM(4, 4));
}

TEST_F(Queue, FullRingsRefuseAndKeepWhatTheyHold) {
    QueueSetLimits(2, 1);
    EXPECT_TRUE(QueuePost(MessageRecord(kWindow, WM_ACTIVATE, WA_ACTIVE, 0)));
    EXPECT_TRUE(QueueSize(kWindow, MAKELPARAM(1, 1)));
    EXPECT_EQ(QueuePostedRoom(), 0);
    EXPECT_FALSE(QueuePost(MessageRecord(kWindow, WM_CLOSE, 0, 0)));
    EXPECT_TRUE(QueueSize(kWindow, MAKELPARAM(2, 2))) << "a replacement needs no room";
    EXPECT_TRUE(QueueInput(MessageRecord(kWindow, WM_KEYDOWN, 'A', 1)));
    EXPECT_FALSE(QueueInput(MessageRecord(kWindow, WM_KEYUP, 'A', 1)));
    EXPECT_EQ(QueueInputRoom(), 0);
    std::vector<MSG> taken = TakeAll();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[1].lParam, MAKELPARAM(2, 2));
    EXPECT_EQ(taken[2].message, (UINT)WM_KEYDOWN);

    // Round and round its two places, the order stays; a new limit keeps
    // what is queued, in order.
    MSG message;
    for (WPARAM i = 1; i <= 5; ++i) {
        ASSERT_TRUE(QueuePost(MessageRecord(kWindow, kOwnMessage, i, 0)));
        ASSERT_TRUE(QueuePost(MessageRecord(kWindow, kOwnMessage, i + 100, 0)));
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.wParam, i);
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.wParam, i + 100);
    }
    QueuePost(MessageRecord(kWindow, kOwnMessage, 1, 0));
    QueuePost(MessageRecord(kWindow, kOwnMessage, 2, 0));
    PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    QueuePost(MessageRecord(kWindow, kOwnMessage, 3, 0)); // wraps round
    QueueSetLimits(1, 1);
    taken = TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].wParam, 2u);
    EXPECT_EQ(taken[1].wParam, 3u);
}

TEST_F(Queue, TheTextOfAKeyIsTypedOnceForTheKeyLastTaken) {
    const MSG press = MessageRecord(kWindow, WM_KEYDOWN, 'E', KeyParam(0x12, false, false, false));
    QueueInput(press, "\xC3\xA9");      // é
    QueueText(kWindow, "\xE2\x82\xAC"); // € joins the newest key-down
    EXPECT_EQ(Typed(press), U"") << "not taken yet";
    MSG taken;
    ASSERT_TRUE(PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Typed(taken), U"\u00E9\u20AC");
    EXPECT_EQ(Typed(taken), U"") << "typed once";
    // The control keys type their codes whatever was taken.
    EXPECT_EQ(Typed(MessageRecord(kWindow, WM_KEYDOWN, VK_ESCAPE, 1)), U"\x1B");
    // Text with no key-down queued is posted as characters.
    QueueText(kWindow, "z");
    std::vector<MSG> chars = TakeAll();
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].message, (UINT)WM_CHAR);
    EXPECT_EQ(chars[0].wParam, (WPARAM)'z');
}

TEST_F(Queue, AWindowGoingAwayTakesItsMessagesAndItsKey) {
    QueueInput(MessageRecord(kWindow, WM_KEYDOWN, 'A', 1), "a");
    MSG taken;
    ASSERT_TRUE(PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE));
    QueuePost(MessageRecord(kWindow, WM_ACTIVATE, WA_ACTIVE, 0));
    QueuePost(MessageRecord(kOther, WM_ACTIVATE, WA_ACTIVE, 0));
    QueueInput(MessageRecord(kWindow, WM_KEYUP, 'A', kRepeat | (LPARAM)1 << 31));
    QueueForget(kWindow);
    EXPECT_EQ(Typed(taken), U"");
    std::vector<MSG> left = TakeAll();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].hwnd, kOther);
}

} // namespace
