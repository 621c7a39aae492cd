// The account guards, the e-mail check, the retry pauses and the mail as it goes on the wire.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/api/auth/auth_api.h"
#include "server/api/auth/mail_outbox.h"
#include "server/api/auth/smtp_transport.h"
#include "server/api/auth/user_accounts.h"
#include "server/domain/account_rules.h"
#include "server/domain/errors.h"

namespace fleet::test::accounts_rules {
namespace {

using domain::AccountChange;
using domain::User;

// One row of the guard table. The acting user is kActor in each row, and the number of active
// superadmins is handed over as a plain number, so the rules run without a database.
struct GuardCase {
    const char* name;
    User target;
    AccountChange change;
    long long activeSuperadmins;
    const char* refusal;  // nullptr: allowed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GuardCase. With it a failing row is reported by its name.
void PrintTo(const GuardCase& c, std::ostream* out) {
    *out << c.name;
}

class AccountGuards : public ::testing::TestWithParam<GuardCase> {};

// Rows that use this same user as the target are the self cases.
const User kActor{1, "Owner", "o@x.test", "superadmin", std::nullopt, true};

TEST_P(AccountGuards, RefuseWhatWouldLeaveTheOfficeWithoutAManager) {
    const auto& c = GetParam();
    if (c.refusal == nullptr) {
        EXPECT_NO_THROW(
            domain::checkAccountChange(kActor, c.target, c.change, c.activeSuperadmins));
        return;
    }
    try {
        domain::checkAccountChange(kActor, c.target, c.change, c.activeSuperadmins);
        // Reached only when the check returned without throwing. Without it a missing refusal
        // would pass as a success.
        ADD_FAILURE() << "allowed";
    } catch (const domain::ConflictingState& e) {
        // The wording is compared character by character, so a changed message in the rules needs
        // the same change in the table.
        EXPECT_STREQ(e.what(), c.refusal);
    }
}

// Each of these three builders sets one member and leaves the others as default-constructed, so a
// row tests one kind of change at a time.
AccountChange removal() {
    AccountChange change;
    change.remove = true;
    return change;
}
AccountChange active(bool on) {
    AccountChange change;
    change.isActive = on;
    return change;
}
AccountChange role(const char* to) {
    AccountChange change;
    change.role = to;
    return change;
}

// A different id from kActor, so the self rules stay out of the way and the count decides: refused
// at 1, deletion allowed at 2.
const User kOtherSuper{2, "Two", "t@x.test", "superadmin", std::nullopt, true};
const User kAdmin{3, "Ade", "a@x.test", "admin", std::string("admin_hr"), true};

// The refused self rows pass a count of 2, so their refusal cannot come from the last-superadmin
// rule. DeleteAnAdmin passes 1 and is still allowed, because its target is no superadmin. The row
// names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountGuards,
    ::testing::Values(GuardCase{"DeleteSelf", kActor, removal(), 2,
                                "You cannot delete your own account."},
                      GuardCase{"DeactivateSelf", kActor, active(false), 2,
                                "You cannot deactivate your own account."},
                      GuardCase{"DemoteSelf", kActor, role("admin"), 2,
                                "You cannot take away your own superadmin role."},
                      GuardCase{"DeleteLastSuperadmin", kOtherSuper, removal(), 1,
                                "The last active superadmin cannot be deleted."},
                      GuardCase{"DeactivateLastSuperadmin", kOtherSuper, active(false), 1,
                                "The last active superadmin must stay an active superadmin."},
                      GuardCase{"DemoteLastSuperadmin", kOtherSuper, role("admin"), 1,
                                "The last active superadmin must stay an active superadmin."},
                      GuardCase{"DeleteAnotherSuperadmin", kOtherSuper, removal(), 2, nullptr},
                      GuardCase{"DeleteAnAdmin", kAdmin, removal(), 1, nullptr},
                      GuardCase{"ReactivateSelf", kActor, active(true), 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccountEmails, AreNormalisedAndCheckedForShape) {
    EXPECT_EQ(domain::normalizedEmail("  Ada.Obi@Brenmoor.NG \t"), "ada.obi@brenmoor.ng");
    for (const char* good : {"a@b.ng", "ada.obi+fleet@mail.brenmoor.ng"}) {
        EXPECT_TRUE(domain::looksLikeEmail(good)) << good;
    }
    // Besides plain shape errors, the list holds characters that would matter in a mail header: a
    // line break, angle brackets and a comma that could separate two recipients.
    for (const char* bad : {"", "ada", "@b.ng", "a@b", "a@.ng", "a@b.", "a b@c.ng", "a@b@c.ng",
                            "a@b.ng\r\nBcc: x@y.ng", "<a@b.ng>", "a,b@c.ng"}) {
        EXPECT_FALSE(domain::looksLikeEmail(bad)) << bad;
    }
}

TEST(MailRetries, DoubleFromTheFirstPauseUpToTheLongest) {
    using std::chrono::seconds;
    // The pause is 30 s doubled for each further attempt: attempt 7 gives 30 * 64 = 1920, attempt
    // 8 would give 3840 and is cut to 3600. Attempt 40 checks that a large count still ends at the
    // cap.
    const std::pair<int, long long> cases[] = {{1, 30},   {2, 60},   {3, 120},
                                               {7, 1920}, {8, 3600}, {40, 3600}};
    for (const auto& [attempts, pause] : cases) {
        EXPECT_EQ(api::retryPause(attempts, seconds(30), seconds(3600)).count(), pause) << attempts;
    }
}

TEST(MailOnTheWire, HeadersCannotBeInjectedAndTheBodyCannotEndEarly) {
    api::OutgoingMail mail{"ada@brenmoor.ng\r\nBcc: spy@evil.test", "Reset\r\nX-Evil: 1",
                           "Line one\n.\n..two\nend"};
    // Message id and date are passed in, so the text does not depend on the clock.
    const std::string wire = api::SmtpTransport::message(
        "office@brenmoor.ng", mail, "outbox-1@brenmoor.ng", "Mon, 02 Mar 2026 10:00:00 +0000");
    EXPECT_EQ(wire.find("\r\nBcc:"), std::string::npos) << wire;
    EXPECT_EQ(wire.find("\r\nX-Evil:"), std::string::npos) << wire;
    // In SMTP a line with a lone dot ends the mail, so a leading dot is doubled: "." becomes ".."
    // and "..two" becomes "...two". Line feeds turn into CRLF, and the last line gets one too.
    EXPECT_NE(wire.find("\r\n\r\nLine one\r\n..\r\n...two\r\nend\r\n"), std::string::npos) << wire;
    api::OutgoingMail naira{"a@b.ng", "Fuel ₦ prices", "x"};
    const std::string encoded = api::SmtpTransport::message("o@b.ng", naira, "1@b.ng", "d");
    // The naira sign is not ASCII, so the whole subject goes out as a base64 encoded-word.
    EXPECT_NE(encoded.find("Subject: =?UTF-8?B?RnVlbCDigqYgcHJpY2Vz?="), std::string::npos)
        << encoded;
}

// The profile is written without a tree; it must stay the bytes the tree gives, for every text.
TEST(ProfileAnswer, WrittenAsTheEnvelopeOfTheUserWouldBe) {
    // The texts aim at the escaping: 9007199254740993 is 2^53 + 1, which a double cannot hold, and
    // the others carry quotes, a NUL, cut-off UTF-8 and control characters.
    const std::vector<User> users = {
        {1, "Ada Okafor", "ada@brenmoor.test", "superadmin", std::nullopt, true},
        {9007199254740993LL, "quote \" back \\ tab \t nul " + std::string(1, '\0'), "x@y.z",
         "admin", std::string("admin_maintanance"), false},
        {-4, "naira \xE2\x82\xA6 broken \xE2\x82 lone \x80 \xFF", "", "admin",
         std::string("ctl \x01\x1f\x7f"), true},
    };
    for (const auto& user : users) {
        const auto reply = api::profileReply(user);
        // Must be fatal, since the comparison below dereferences written.
        ASSERT_TRUE(reply.written) << user.name;
        EXPECT_EQ(reply.status, 200);
        EXPECT_FALSE(reply.gzipped);
        EXPECT_EQ(*reply.written, writeJson(http::Reply::ok(api::userJson(user)).body))
            << user.name;
    }
}

}  // namespace
}  // namespace fleet::test::accounts_rules
