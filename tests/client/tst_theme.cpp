/*
 * Checks the client's look: a style sheet source with named tokens becomes a Theme, icons are
 * drawn in a requested colour, and notification cards stack up over a window. The tests share no
 * state, since they build what they need from the embedded resource table or from literal text.
 * Data flows one way, from the table to an IconLibrary and a Theme and from those two to an
 * overlay or card, so the widget tests declare them in that order and destruction runs backwards
 * through it.
 */
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "shell/icon_library.h"
#include "shell/metrics.h"
#include "shell/notification_card.h"
#include "shell/notification_overlay.h"
#include "shell/resource_table.h"
#include "shell/style_icons.h"
#include "shell/theme.h"

using brenmoor::NotificationCard;
using brenmoor::NotificationOverlay;
using brenmoor::ResourceTable;
using brenmoor::Theme;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not run as a test but fills the table for the slot it is named after. programTheme sits
// outside the slots section, so it stays a plain helper.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void tokensAreReplaced();
    void unknownTokenIsRefused();
    void programSheetCarriesTheLook_data();
    void programSheetCarriesTheLook();
    void iconsTakeTheirColour();
    void styleSheetIconsBecomeFiles();
    void notificationsNewestOnTop();
    void notificationWaitsWhileHovered();
    void clearRemovesEveryNotification();

private:
    // Builds the Theme from the sheet embedded in the program. An absent resource becomes an empty
    // source, so it shows up as a parse error here or as a wrong token later. A parse error ends
    // the whole run through qFatal, because QVERIFY leaves by a bare return and cannot be used in
    // a function that returns a value.
    Theme programTheme() const {
        const auto sheet = ResourceTable::embedded().file(QStringLiteral("/style.qss"));
        QString error;
        auto theme = Theme::fromSource(QString::fromUtf8(sheet.value_or(QByteArray())), &error);
        if (!theme)
            qFatal("style sheet: %s", qPrintable(error));
        return *theme;
    }
};

void TestTheme::tokensAreReplaced() {
    // The token names are picked to overlap: replacing @accent inside @accent-hover would give
    // "#EA580C-hover". @ring is defined through another token, so it has to come out as the final
    // colour #EA580C, not as "@accent".
    const auto theme =
        Theme::fromSource(QStringLiteral("@accent: #EA580C;\n"
                                         "@accent-hover: #C2410C;\n"
                                         "@ring: @accent;\n"
                                         "@veil: rgba(15, 23, 42, 115);\n"
                                         "QPushButton { color: @accent; }\n"
                                         "QPushButton:hover { color: @accent-hover; "
                                         "border-color: @ring; }\n"));
    QVERIFY(theme);
    // The definition lines must be gone from the result, leaving just the two rules with their
    // line breaks intact.
    QCOMPARE(theme->styleSheet(),
             QStringLiteral("QPushButton { color: #EA580C; }\n"
                            "QPushButton:hover { color: #C2410C; border-color: #EA580C; }\n"));
    QCOMPARE(theme->color("accent"), QColor(0xEA, 0x58, 0x0C));
    // The fourth rgba number is read as alpha on the 0 to 255 scale, so 115 reaches QColor
    // unchanged.
    QCOMPARE(theme->color("veil"), QColor(15, 23, 42, 115));
    QCOMPARE(theme->token("ring"), QStringLiteral("#EA580C"));
}

void TestTheme::unknownTokenIsRefused() {
    QString error;
    QVERIFY(!Theme::fromSource(QStringLiteral("QLabel { color: @nothing; }"), &error));
    // The message has to name the token at fault, as that is what points a style author to the
    // wrong line.
    QVERIFY(error.contains(QLatin1String("@nothing")));
}

void TestTheme::programSheetCarriesTheLook_data() {
    // The column names and types must match the QFETCH calls in the test, which look values up by
    // name and stop the run on a type mismatch.
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("value");
    const std::pair<const char*, const char*> tokens[] = {
        {"accent", "#EA580C"},       {"accent-hover", "#C2410C"},   {"accent-soft", "#FFEDD5"},
        {"text", "#0F172A"},         {"text-secondary", "#334155"}, {"text-muted", "#64748B"},
        {"border", "#E2E8F0"},       {"border-input", "#CBD5E1"},   {"page", "#F8FAFC"},
        {"card", "#FFFFFF"},         {"green", "#15803D"},          {"green-soft", "#DCFCE7"},
        {"yellow", "#A16207"},       {"yellow-soft", "#FEF9C3"},    {"red", "#B91C1C"},
        {"red-soft", "#FEE2E2"},     {"blue", "#1D4ED8"},           {"blue-soft", "#DBEAFE"},
        {"orange", "#C2410C"},       {"orange-soft", "#FFEDD5"},    {"purple", "#6D28D9"},
        {"purple-soft", "#EDE9FE"},  {"gray", "#475569"},           {"gray-soft", "#F1F5F9"},
        {"font-body", "13px"},       {"font-small", "12px"},        {"font-card-title", "15px"},
        {"font-page-title", "22px"}, {"radius-control", "8px"},     {"radius-card", "12px"},
        {"control-height", "36px"},
    };
    // The token doubles as the row name, so a failure report tells which value differs.
    for (const auto& [token, value] : tokens)
        QTest::newRow(token) << QString::fromLatin1(token) << QString::fromLatin1(value);
}

void TestTheme::programSheetCarriesTheLook() {
    QFETCH(QString, token);
    QFETCH(QString, value);
    // The sheet is parsed again for each row. That also repeats the check below that no @ is left,
    // meaning that no token went unreplaced.
    const Theme theme = programTheme();
    QCOMPARE(theme.token(token), value);
    QVERIFY(!theme.styleSheet().contains(QLatin1Char('@')));
}

void TestTheme::iconsTakeTheirColour() {
    const ResourceTable resources = ResourceTable::embedded();
    const brenmoor::IconLibrary icons(resources);
    QVERIFY(icons.contains(QStringLiteral("circle-check")));
    QVERIFY(!icons.contains(QStringLiteral("no-such-icon")));
    // At 24 pixels the middle is at 12, 12, where the two strokes meet, so that pixel is fully
    // opaque and carries the requested red. The middle of the left edge lies between the strokes
    // and must stay transparent, which shows that the colour fills the drawing and not the square.
    const QImage image = icons.pixmap(QStringLiteral("x"), 24, QColor(0xB9, 0x1C, 0x1C)).toImage();
    // The stroke crosses the centre of the "x".
    const QColor centre = image.pixelColor(12, 12);
    QCOMPARE(centre.alpha(), 255);
    QCOMPARE(centre.red(), 0xB9);
    QCOMPARE(image.pixelColor(0, 12).alpha(), 0);
}

void TestTheme::styleSheetIconsBecomeFiles() {
    const ResourceTable resources = ResourceTable::embedded();
    const brenmoor::IconLibrary icons(resources);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A and C ask for the same icon and colour and must end up with the same file. B names an
    // unknown icon, and its url has to pass through untouched.
    const QString sheet = brenmoor::resolveStyleIcons(
        QStringLiteral("A { image: url(icon:check:#FFFFFF); } B { image: url(icon:nope:#000000); }"
                       " C { image: url(icon:check:#FFFFFF); }"),
        icons, folder.path());

    // The file name joins the icon name and the colour in lower case without its #, so check with
    // #FFFFFF gives check-ffffff.svg.
    const QString file = folder.filePath(QStringLiteral("check-ffffff.svg"));
    QCOMPARE(sheet, QStringLiteral("A { image: url(%1); } B { image: url(icon:nope:#000000); }"
                                   " C { image: url(%1); }")
                        .arg(file));
    QFile svg(file);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();
    QVERIFY(bytes.contains("#ffffff"));
    // The colour is written into the SVG itself, because a file loaded through a style sheet url
    // has no surrounding text colour for currentColor to take.
    QVERIFY(!bytes.contains("currentColor"));
}

void TestTheme::notificationsNewestOnTop() {
    const ResourceTable resources = ResourceTable::embedded();
    const brenmoor::IconLibrary icons(resources);
    const Theme theme = programTheme();
    QWidget window;
    window.resize(1400, 900);
    // The overlay is declared after the window and so is destroyed first. A parent widget deletes
    // the children it still has, which would be fatal for one that lives on the stack.
    NotificationOverlay overlay(theme, icons, &window);
    overlay.success(QStringLiteral("Trip created successfully!"));
    overlay.error(QStringLiteral("Failed to save trip"));
    const auto cards = overlay.cards();
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[0]->text(), QStringLiteral("Failed to save trip"));
    QVERIFY(!cards[0]->isSuccess());
    QCOMPARE(cards[1]->text(), QStringLiteral("Trip created successfully!"));
    QVERIFY(cards[1]->isSuccess());
    QCOMPARE(cards[0]->width(), 360);
    // Top right of the window, under the header bar so the user button stays free.
    const QRect card = cards[0]->geometry().translated(overlay.pos());
    // QRect::right() is left plus width minus one, hence the extra 1: in a 1400 wide window the
    // card spans 1024 to 1383, leaving a margin of 16.
    QCOMPARE(card.right(), window.width() - 16 - 1);
    QCOMPARE(card.top(), brenmoor::metrics::kHeaderHeight + 16);
    // Beside an open side panel, clear of its title.
    overlay.setRightInset(brenmoor::metrics::kSidePanelWidth);
    QCOMPARE(cards[0]->geometry().translated(overlay.pos()).right(),
             window.width() - brenmoor::metrics::kSidePanelWidth - 16 - 1);
    overlay.setRightInset(0);

    // The local list was copied before the close, so the checks below ask the overlay again. No
    // event loop runs in between, so the card must leave the list within the call.
    cards[0]->close();
    QCOMPARE(overlay.cards().size(), 1);
    QCOMPARE(overlay.cards()[0]->text(), QStringLiteral("Trip created successfully!"));
}

void TestTheme::notificationWaitsWhileHovered() {
    const ResourceTable resources = ResourceTable::embedded();
    const brenmoor::IconLibrary icons(resources);
    const Theme theme = programTheme();
    NotificationCard card(true, QStringLiteral("Saved"), theme, icons);
    QVERIFY(card.isCountingDown());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers at once, so the countdown can be checked on the next line without waiting
    // or moving a real pointer.
    QCoreApplication::sendEvent(&card, &enter);
    QVERIFY(!card.isCountingDown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&card, &leave);
    QVERIFY(card.isCountingDown());
    QSignalSpy closed(&card, &NotificationCard::closed);
    // Closing twice must report once, or a listener would handle the same card a second time.
    card.close();
    card.close();
    QCOMPARE(closed.count(), 1);
}

void TestTheme::clearRemovesEveryNotification() {
    const ResourceTable resources = ResourceTable::embedded();
    const brenmoor::IconLibrary icons(resources);
    const Theme theme = programTheme();
    QWidget window;
    NotificationOverlay overlay(theme, icons, &window);
    overlay.error(QStringLiteral("one"));
    overlay.error(QStringLiteral("two"));
    overlay.clear();
    QVERIFY(overlay.cards().isEmpty());
    // isHidden reads the overlay's own state. isVisible would be false in any case, because the
    // window is never shown.
    QVERIFY(overlay.isHidden());
}

// Creates the application object that widgets and pixmaps need before running the slots. The moc
// output is included below because the Q_OBJECT class is defined in this source file and must be
// seen first.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
