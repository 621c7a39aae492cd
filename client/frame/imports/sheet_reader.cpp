/*
 * Turns the bytes of a spreadsheet file into a Sheet of plain text. readFile() chooses by the
 * leading bytes: a zip goes to readXlsx(), which loads the shared strings before the sheet because
 * cells refer to them by index; other files, old .xls aside, go to readCsv(). Both end in
 * fromRows(), so the two formats give the same shape. Nothing is kept between calls. A failure
 * writes its words through error without testing the pointer, so callers must pass a real one.
 */
#include "frame/imports/sheet_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace brenmoor::frame {

namespace {

// The largest part of a workbook read into memory: far above any office register.
constexpr zip_uint64_t kLargestPart = 256ull * 1024 * 1024;

// Blank rows go before the headings are taken, so the headings are the first row with any text.
// Rows shorter than the headings stay short, so check a row's size before indexing it.
std::optional<Sheet> fromRows(QList<QStringList> rows, QString* error) {
    auto blank = [](const QStringList& row) {
        for (const auto& cell : row)
            if (!cell.trimmed().isEmpty())
                return false;
        return true;
    };
    rows.erase(std::remove_if(rows.begin(), rows.end(), blank), rows.end());
    if (rows.isEmpty()) {
        *error = QStringLiteral("The file has no headings in its first row.");
        return std::nullopt;
    }
    Sheet sheet;
    sheet.headings = rows.takeFirst();
    // Trailing cells a spreadsheet left empty beyond the headings carry nothing.
    for (auto& row : rows) {
        // With 3 headings, a row of a, b, c, empty, empty is cut to 3 cells, but a, b, c, empty, x
        // keeps all 5: text beyond the headings is not dropped.
        while (row.size() > sheet.headings.size() && row.last().trimmed().isEmpty())
            row.removeLast();
    }
    sheet.rows = std::move(rows);
    return sheet;
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// One part of the archive, or nothing when it is not there.
std::optional<QByteArray> part(zip_t* archive, const char* name) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > kLargestPart)
        return std::nullopt;
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    // zip_fread() gives -1 on error, and a short count would leave uninitialized bytes at the end
    // of the buffer, so only a full read counts.
    if (read != static_cast<zip_int64_t>(stat.size))
        return std::nullopt;
    return bytes;
}

// The text of an <si> or <is> element: every <t> inside it (rich text has several runs), the
// phonetic guides left out.
QString runText(QXmlStreamReader& xml) {
    // Copied, because the view name() returns doesn't outlast the next read. Stopping at this
    // element's own end leaves the reader where the caller can go on to the next sibling.
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == end)
            break;
        if (xml.isStartElement() && xml.name() == QLatin1String("rPh"))
            xml.skipCurrentElement();
        else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
    }
    return text;
}

// One entry per si element, an empty one included, because a cell names its string by position in
// this list; leaving one out would shift those that follow.
QStringList sharedStrings(const QByteArray& bytes) {
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("sst"))
            continue;
        if (xml.name() == QLatin1String("si"))
            strings << runText(xml);
        else
            xml.skipCurrentElement();
    }
    return strings;
}

// "C12" → 2 (columns from 0); -1 for no reference.
int columnOf(QStringView reference) {
    int column = 0;
    int letters = 0;
    for (QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        // Letters are digits 1 to 26 in base 26: AB gives 1, then 1 * 26 + 2 = 28, so column 27
        // counted from 0.
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

QString formatted(const QString& number) {
    // Whole numbers as typed; others as the shortest text that reads back the same.
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return number;
    // Fifteen significant digits drop the tail of binary fractions: 0.30000000000000004 becomes
    // 0.3.
    return QString::number(value, 'g', 15);
}

std::optional<Sheet> worksheet(const QByteArray& bytes, const QStringList& strings,
                               QString* error) {
    QList<QStringList> rows;
    QXmlStreamReader xml(bytes);
    // Points into rows and is set again after each append, which may move the elements. While it
    // is null, a cell outside a row is ignored.
    QStringList* row = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            rows.append(QStringList());
            row = &rows.last();
        } else if (xml.name() == QLatin1String("c") && row) {
            const auto attributes = xml.attributes();
            const QString type = attributes.value(QLatin1String("t")).toString();
            // Empty cells may be absent from the file, so the reference decides the place: A1
            // followed by D1 leaves B and C to the padding below. Without a reference the cell
            // goes after the last one.
            int column = columnOf(attributes.value(QLatin1String("r")));
            if (column < 0)
                column = static_cast<int>(row->size());
            QString text;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    const QString value = xml.readElementText();
                    if (type == QLatin1String("s")) {
                        const int index = value.toInt();
                        text = index >= 0 && index < strings.size() ? strings[index] : QString();
                    } else if (type == QLatin1String("b")) {
                        text = value == QLatin1String("1") ? QStringLiteral("TRUE")
                                                           : QStringLiteral("FALSE");
                    } else if (type.isEmpty() || type == QLatin1String("n")) {
                        text = formatted(value);
                    } else {
                        text = value;
                    }
                } else if (xml.name() == QLatin1String("is")) {
                    text = runText(xml);
                } else {
                    xml.skipCurrentElement();
                }
            }
            // Index 16383 is column XFD, the last one of the format. The test comes before the
            // padding, so a far reference can't grow the row that much.
            if (column > 16383) {
                *error = QStringLiteral("The sheet has a cell beyond the last column.");
                return std::nullopt;
            }
            while (row->size() <= column)
                row->append(QString());
            (*row)[column] = text;
        }
    }
    // The loop also ends on an XML error, so without this test a sheet cut off halfway would pass
    // as a shorter one.
    if (xml.hasError()) {
        *error = QStringLiteral("The workbook's sheet is damaged: ") + xml.errorString();
        return std::nullopt;
    }
    return fromRows(std::move(rows), error);
}

}  // namespace

std::optional<Sheet> SheetReader::readFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file could not be opened: ") + file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // By content, not name: a workbook is a zip whatever it is called.
    if (bytes.startsWith("PK\x03\x04"))
        return readXlsx(bytes, error);
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        *error =
            QStringLiteral("Old .xls workbooks cannot be read; save the file as .xlsx or .csv.");
        return std::nullopt;
    }
    return readCsv(bytes, error);
}

std::optional<Sheet> SheetReader::readCsv(const QByteArray& bytes, QString* error) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Whether the current row has begun. A file ending in a line break adds no further row, while
    // one ending in a comma or an empty quoted cell still has a last cell to store.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, commas and line breaks are text and a doubled quote is one quote:
                // "a ""b""" reads as a "b".
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            // Quoting opens only while the cell is empty; in 5" pipe the quote is kept as text.
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (quoted) {
        *error = QStringLiteral("The file ends inside a quoted cell.");
        return std::nullopt;
    }
    if (any || !cell.isEmpty()) {
        row << cell;
        rows << row;
    }
    return fromRows(std::move(rows), error);
}

std::optional<Sheet> SheetReader::readXlsx(const QByteArray& bytes, QString* error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 leaves the buffer with the caller: libzip reads it in place, so bytes must outlive the
    // archive, which closes before this function returns.
    zip_source_t* source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &zipError);
    if (!source) {
        zip_error_fini(&zipError);
        *error = QStringLiteral("The workbook could not be read.");
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &zipError));
    zip_error_fini(&zipError);
    if (!archive) {
        // Only a successful open takes over the source; after a failed one it is still ours to
        // free.
        zip_source_free(source);
        *error = QStringLiteral("The file is not a readable .xlsx workbook.");
        return std::nullopt;
    }
    QStringList strings;
    if (auto shared = part(archive.get(), "xl/sharedStrings.xml"))
        strings = sharedStrings(*shared);
    auto sheet = part(archive.get(), "xl/worksheets/sheet1.xml");
    if (!sheet) {
        *error = QStringLiteral("The workbook has no first sheet.");
        return std::nullopt;
    }
    return worksheet(*sheet, strings, error);
}

}  // namespace brenmoor::frame
