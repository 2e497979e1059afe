#pragma once
// The demo's catalogue (Demo.h): the scales, the shape of a
// distributor's business from which its size follows, the families and
// products it sells, the names of its companies, cities, customers and
// suppliers, the accounts of the chart the data uses, the companies' logos;
// and the deterministic random numbers the generator draws them with.
// Internal to the demo library.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lirva::suite::demo {

// --- deterministic random numbers -------------------------------------------

// splitmix64: small, fast and the same on every platform.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Inclusive.
    int range(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }
    bool chance(double p) { return uniform() < p; }
    template <typename T> const T& pick(const std::vector<T>& items)
    {
        return items[std::size_t(next() % items.size())];
    }

private:
    std::uint64_t m_state;
};

double money(double value);
// An amount as the users type it into a text field: decimal comma.
std::string amountText(double value);
// The same seed for a scale on every platform (FNV-1a of its name).
std::uint64_t seedOf(const char* name);

// --- scales ---------------------------------------------------------------

struct ScaleSpec
{
    const char* name;
    int companies; // visible to the demo user; one more is kept from it
    int firstYear;
    int months;
    int materials;
    int suppliers;
    int customers;
    double salesPerDay;     // outbound invoices per company and business day
    double purchasesPerDay; // inbound invoices per company and business day
    double expenseTitlesPerMonth;
    double bankMovementsPerMonth;
    // The rare cases (returns, write-offs, instructions, credits) come this
    // many times as often, so that a small data set still holds each of them.
    double rare;
};

constexpr std::array<ScaleSpec, 4> kScales = {{
    {"small", 2, 2024, 3, 40, 12, 40, 4, 1, 8, 10, 6},
    {"medium", 1, 2024, 12, 1200, 150, 2500, 70, 9, 40, 40, 1},
    {"large", 5, 2023, 24, 2000, 400, 9000, 26, 6, 40, 40, 1},
    // Ten times large's movements: four times the companies, two and a half
    // times the months.
    {"xlarge", 20, 2020, 60, 2000, 600, 20000, 26, 6, 40, 40, 1},
}};

// The company kept from the demo user does a fraction of the others' business.
constexpr double kHiddenActivity = 0.15;

// A whole number drawn evenly between two bounds, both included.
struct WholeSpread
{
    int low, high;
    int draw(Rng& rng) const { return rng.range(low, high); }
    constexpr double mean() const { return (low + high) / 2.0; }
};

// A factor drawn evenly between two bounds.
struct Spread
{
    double low, high;
    double draw(Rng& rng) const { return rng.between(low, high); }
    constexpr double mean() const { return (low + high) / 2.0; }
};

// The shape of the business, from which its size follows (sizeTheBusiness):
// lines of a sale and units of a line, the sale price over the cost (a gross
// margin near a fifth of the sales once taxes on purchases and returns are
// counted), the most lines a purchase takes, and the stock kept.
constexpr WholeSpread kSaleItems{1, 6};
constexpr WholeSpread kSaleVolumes{1, 40};
constexpr Spread kMarkup{1.25, 1.5};
constexpr int kLinesPerPurchase = 60;
constexpr int kFirstMaterial = 10001;
constexpr double kBusinessDaysPerMonth = 21.7;
constexpr double kMonthsOfStock = 1.5;

// The month's expenses as shares of its sales: payroll of each of three
// departments, rent, energy, expense titles, supplier advances and sundry
// bank movements; about 18% in all, below the gross margin.
constexpr Spread kPayrollShare{0.03, 0.045};
constexpr double kRentShare = 0.012;
constexpr Spread kEnergyShare{0.004, 0.008};
constexpr double kExpenseTitlesShare = 0.035;
constexpr double kAdvancesShare = 0.004;
constexpr double kSundryShare = 0.02;
// What an average sundry bank movement below takes from the result, before
// sizing (tariffs, bills and payroll less income; transfers do not count).
constexpr double kSundryMean = 3500;

// --- names ------------------------------------------------------------------

struct FamilyDef
{
    int code;
    const char* name;
    std::vector<const char*> groups;
    std::vector<const char*> products;
};

const std::vector<FamilyDef>& families();

extern const std::vector<const char*> kBrands;
extern const std::vector<const char*> kSizes;
extern const std::vector<const char*> kCities;
extern const std::vector<const char*> kUf;
extern const std::vector<const char*> kSurnames;
extern const std::vector<const char*> kShops;
extern const std::vector<const char*> kIndustries;
extern const std::vector<const char*> kCompanyNames;
extern const char* const kHiddenCompanyName;
extern const std::vector<int> kExpenseAccounts;
extern const std::vector<int> kLoanAccounts;

// The named companies first; the branches of a scale with more after them.
std::string companyName(int code);

// Accounts of the chart that the data uses.
constexpr int kFornecedores = 57;
constexpr int kClientes = 500;
constexpr int kResultadoApropriar = 1074;

// A small 24-bit bitmap: the company's logo, two colour bands and a frame.
std::vector<unsigned char> logoBitmap(int company);

} // namespace lirva::suite::demo
