/*
 * Carries a product between its service record, the text typed in the form and the JSON sent on
 * saving. fromRecord() turns the record's numbers into editable text, validate() judges that text,
 * and body() turns it back into exact numbers. Call body() only after validate() has returned no
 * errors, because it has no way to report a text it cannot convert. Nothing is stored between the
 * calls.
 */
#include "screens/fleet/product_form.h"

#include "common/decimal.h"
#include "frame/format/exact_number.h"
#include "frame/format/formatters.h"
#include "screens/fleet/fleet_labels.h"

namespace brenmoor::screens {

namespace {

// When numberText() yields no text, the field shows 0 instead of opening blank.
QString numberOf(const QJsonObject& o, const char* key) {
    const QString text = frame::numberText(o.value(QLatin1String(key)).toVariant());
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// The service would round extra decimals away; the form refuses them instead.
int decimalsOf(const QString& text) {
    const QString t = text.trimmed();
    // For "12.125" the dot is at 2 and the size is 6, so 6 - 2 - 1 gives 3 decimals. Both "12" and
    // "12." give 0.
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(t.size() - dot - 1);
}

// The chain stops at the first rule broken, so a price gets at most one message. The sign is
// tested on the text, which lets the form's default of 0 past that test.
void checkPrice(frame::FieldErrors& errors, const QString& field, const QString& text) {
    if (!isNumberText(text)) {
        errors.append({field, QStringLiteral("Must be a number")});
    } else if (text.trimmed().startsWith(QLatin1Char('-'))) {
        errors.append({field, QStringLiteral("Price must be positive")});
    } else if (decimalsOf(text) > 2) {
        errors.append({field, QStringLiteral("Use at most two decimals")});
    } else if (!frame::ExactNumber::money(text)) {
        errors.append({field, QStringLiteral("Price is too large")});
    }
}

}  // namespace

ProductValues ProductForm::fromRecord(const QJsonObject& p) {
    ProductValues v;
    v.name = p.value(QLatin1String("name")).toString();
    v.sku = p.value(QLatin1String("sku")).toString();
    v.quantityPerCrate = numberOf(p, "quantity_per_crate");
    v.productPrice = numberOf(p, "product_price");
    v.cratePrice = numberOf(p, "crate_price");
    v.bottlePrice = numberOf(p, "bottle_price");
    v.description = p.value(QLatin1String("description")).toString();
    return v;
}

frame::FieldErrors ProductForm::validate(const ProductValues& v) {
    frame::FieldErrors errors;
    if (v.name.trimmed().size() < 2)
        errors.append(
            {QStringLiteral("name"), QStringLiteral("Name must be at least 2 characters")});
    if (!isNumberText(v.quantityPerCrate)) {
        errors.append({QStringLiteral("quantity_per_crate"), QStringLiteral("Must be a number")});
    } else {
        // Decimals are counted on the typed text, and the minimum is compared in thousandths:
        // 0.999 is 999 and is refused, 1 is 1000 and passes.
        const auto quantity = common::Decimal::parse(v.quantityPerCrate.trimmed().toStdString());
        if (!quantity || decimalsOf(v.quantityPerCrate) > 3)
            errors.append({QStringLiteral("quantity_per_crate"),
                           QStringLiteral("Use at most three decimals")});
        else if (quantity->thousandths() < 1000)
            errors.append(
                {QStringLiteral("quantity_per_crate"), QStringLiteral("Must be at least 1")});
        else if (!frame::ExactNumber::of(*quantity))
            errors.append(
                {QStringLiteral("quantity_per_crate"), QStringLiteral("Number is too large")});
    }
    checkPrice(errors, QStringLiteral("product_price"), v.productPrice);
    checkPrice(errors, QStringLiteral("crate_price"), v.cratePrice);
    checkPrice(errors, QStringLiteral("bottle_price"), v.bottlePrice);
    return errors;
}

QJsonObject ProductForm::body(const ProductValues& v) {
    // validate() has refused every text these would not carry exactly.
    const auto price = [](const QString& text) {
        // A text that does not convert would go out as a JSON null, with no error raised here.
        return frame::ExactNumber::money(text).value_or(QJsonValue());
    };
    return {{QStringLiteral("name"), v.name},
            {QStringLiteral("sku"), v.sku},
            {QStringLiteral("quantity_per_crate"),
             frame::ExactNumber::decimal(v.quantityPerCrate).value_or(QJsonValue())},
            {QStringLiteral("product_price"), price(v.productPrice)},
            {QStringLiteral("crate_price"), price(v.cratePrice)},
            {QStringLiteral("bottle_price"), price(v.bottlePrice)},
            {QStringLiteral("description"), v.description}};
}

}  // namespace brenmoor::screens
