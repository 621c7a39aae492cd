/*
 * Holds the fixed list of settings and decides whether a text may be stored under one of them. A
 * check first looks the key up in the list, then applies the rule for that key, with shared
 * helpers for decimals and for the tax bands. Problems come back as a message for the user, and an
 * empty optional means the value is acceptable. Nothing is stored or converted here; values stay
 * text.
 */
#include "server/domain/fleet/settings_catalogue.h"

#include <cctype>
#include <sstream>

#include "common/decimal.h"

namespace fleet::domain {

using brenmoor::common::Decimal;

const std::vector<SettingDefinition>& settingsCatalogue() {
    // Built on the first call and kept for the life of the program, so the pointers findSetting()
    // hands out stay valid.
    static const std::vector<SettingDefinition> kSettings = {
        {"rate_per_km", "Rate Per Kilometer",
         "Naira per kilometre for every trip's freight, unless a rate override applies"},
        {"brewery_fuel_price", "Brewery Fuel Price", "Naira per litre of diesel from the brewery"},
        {"yard_fuel_price", "Yard Fuel Price", "Naira per litre of diesel from the yard"},
        {"driver_feeding", "Driver Feeding Allowance", "Naira per trip for the driver"},
        {"tmate_feeding", "T-Mate Feeding Allowance", "Naira per trip for the T-Mate"},
        {"service_interval_km", "Service Interval (KM)",
         "Kilometres between services for brands without their own interval"},
        {"service_due_percent", "Service Due Band (%)",
         "Share of the interval before a service at which a truck shows as due"},
        {"manual_freight_fleets", "Manual Freight Fleets",
         "Comma-separated model slugs whose freight is entered on the income report"},
        {"driver_trip_allowance_basis", "Driver Trip Allowance Basis", "per_trip or per_km"},
        {"driver_trip_allowance", "Driver Trip Allowance",
         "Naira per trip, or per kilometre, on the driver's payslip"},
        {"paye_bands", "PAYE Bands",
         "Annual band width:percent pairs, the last band written *:percent"},
        {"paye_relief_pct", "PAYE Relief (% of gross)", "Relief deducted before PAYE bands apply"},
        {"breakage_deduction_max_pct", "Breakage Deduction Cap (%)",
         "Most of a driver's gross pay that breakage deductions may take"},
        {"company_address", "Company Address", "Printed at the head of payslips and invoices"},
    };
    return kSettings;
}

const SettingDefinition* findSetting(const std::string& key) {
    for (const auto& setting : settingsCatalogue()) {
        if (setting.key == key) {
            return &setting;
        }
    }
    return nullptr;
}

namespace {
// Guards Decimal::parse, so the syntax accepted for settings is decided here and not by the
// parser.
bool plainDecimal(const std::string& text) {
    // Digits with at most one point: no signs, exponents or blanks.
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A lone point or an empty text has no digit and is refused.
    return digit;
}

// Checks run from shape to decimals to size, and the first failure is the one reported. No lower
// bound is tested because plainDecimal() admits no minus sign. The range text is used only when
// max is given.
std::optional<std::string> decimalProblem(const std::string& value, int maxDecimals,
                                          std::optional<Decimal> max, const std::string& range) {
    if (!plainDecimal(value)) {
        return "The value must be a number of at least 0.";
    }
    const auto point = value.find('.');
    // For 12.345 the point is at 2 and the size is 6, which gives 3 decimals: accepted with a
    // limit of 3, refused with 2. Trailing zeros count too.
    if (point != std::string::npos && value.size() - point - 1 > std::size_t(maxDecimals)) {
        return "The value may have at most " + std::to_string(maxDecimals) + " decimals.";
    }
    // Shape and decimals have passed by now, so a failed parse is reported as a matter of size.
    auto parsed = Decimal::parse(value);
    if (!parsed) {
        return std::string("The value is too large.");
    }
    // The limit itself is allowed: with a max of 50, 50 passes and 50.01 does not.
    if (max && *parsed > *max) {
        return range;
    }
    return std::nullopt;
}

// Reads the bands from left to right: 1000:5,*:10 passes, while *:10,1000:5 fails at its second
// band. Widths are not compared with one another, so they need not rise.
std::optional<std::string> payeBandsProblem(const std::string& value) {
    std::stringstream bands(value);
    std::string band;
    int count = 0;
    bool sawStar = false;
    while (std::getline(bands, band, ',')) {
        ++count;
        // Tested at the start of each band, so anything after the star band is refused, a second
        // star included.
        if (sawStar) {
            return "The band *:percent must come last, exactly once.";
        }
        // Splits at the first colon; a second one ends up in the percent part and fails the number
        // check there.
        const auto colon = band.find(':');
        if (colon == std::string::npos) {
            return "Each band is written width:percent.";
        }
        const std::string width = band.substr(0, colon);
        const std::string percent = band.substr(colon + 1);
        if (width == "*") {
            // The star skips the width check, but its percentage is still checked below. A zero
            // width is refused, whereas a zero percentage is fine.
            sawStar = true;
        } else if (const auto parsed = plainDecimal(width) ? Decimal::parse(width) : std::nullopt;
                   !parsed || parsed->is_zero()) {
            return "Band widths must be numbers above 0.";
        }
        const auto rate = plainDecimal(percent) ? Decimal::parse(percent) : std::nullopt;
        if (!rate || *rate > Decimal::from_integer(100)) {
            return "Band percentages must be between 0 and 100.";
        }
    }
    // Reached when every band was well formed; this catches an empty text and a list that never
    // came to a star band.
    if (count == 0 || !sawStar) {
        return "The bands must end with exactly one *:percent band.";
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::string> settingValueProblem(const std::string& key, const std::string& value) {
    if (!findSetting(key)) {
        return "Unknown setting.";
    }
    // Handled before the empty check because the address is the one setting that may be blank.
    if (key == "company_address") {
        if (value.size() > 300) {
            return "The address may not be longer than 300 characters.";
        }
        return std::nullopt;
    }
    if (value.empty()) {
        return "The value is required.";
    }
    if (key == "rate_per_km" || key == "brewery_fuel_price" || key == "yard_fuel_price" ||
        key == "driver_feeding" || key == "tmate_feeding" || key == "driver_trip_allowance") {
        return decimalProblem(value, 3, std::nullopt, "");
    }
    if (key == "service_interval_km") {
        // The point is ruled out separately because plainDecimal() allows one, so 5000.0 is
        // refused although its value is whole.
        const auto parsed = plainDecimal(value) && value.find('.') == std::string::npos
                                ? Decimal::parse(value)
                                : std::nullopt;
        if (!parsed || *parsed < Decimal::from_integer(1000)) {
            return "The value must be a whole number of at least 1000.";
        }
        return std::nullopt;
    }
    if (key == "service_due_percent" || key == "paye_relief_pct") {
        return decimalProblem(value, 2, Decimal::from_integer(50),
                              "The value must be between 0 and 50.");
    }
    if (key == "breakage_deduction_max_pct") {
        return decimalProblem(value, 2, Decimal::from_integer(100),
                              "The value must be between 0 and 100.");
    }
    if (key == "manual_freight_fleets") {
        std::stringstream slugs(value);
        std::string slug;
        // An empty slug, as between two commas in a row, is refused. Blanks fail the character
        // check, so the list must be written without spaces after the commas.
        while (std::getline(slugs, slug, ',')) {
            if (slug.empty()) {
                return "List model slugs separated by commas.";
            }
            for (char c : slug) {
                if (!(std::islower(static_cast<unsigned char>(c)) ||
                      std::isdigit(static_cast<unsigned char>(c)) || c == '_')) {
                    return "Each slug may hold only a-z, 0-9 and _.";
                }
            }
        }
        return std::nullopt;
    }
    if (key == "driver_trip_allowance_basis") {
        if (value != "per_trip" && value != "per_km") {
            return "The value must be per_trip or per_km.";
        }
        return std::nullopt;
    }
    if (key == "paye_bands") {
        return payeBandsProblem(value);
    }
    // Every key in the catalogue has a branch above. A setting added to the list without one would
    // accept any non-empty text here.
    return std::nullopt;
}

}  // namespace fleet::domain
