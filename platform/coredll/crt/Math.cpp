// The C runtime's sin, cos and atan, the same to the bit on every host. The host C libraries round
// some results differently from one another (one is off by an ulp where another is not), and the
// game steers and draws with these, so a browser build would drift from the native one. Here each
// is evaluated in double-double arithmetic (about 106 bits, with nothing but IEEE additions,
// multiplications, divisions and square roots, which every host rounds alike) and then rounded
// once, which gives the correctly rounded result in all but astronomically rare cases.
//
// No math header is included: these definitions are the declarations' own (and the host's
// headers would declare them with noexcept and attributes of their own).

namespace {

struct DoubleDouble {
    double hi, lo;
};

// Exact sum and product of two doubles as a double-double (Knuth, Dekker).
DoubleDouble twoSum(double a, double b) {
    double s = a + b;
    double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DoubleDouble quickTwoSum(double a, double b) {
    double s = a + b;
    return {s, b - (s - a)};
}

DoubleDouble split(double a) {
    double t = 134217729.0 * a; // 2^27 + 1
    double hi = t - (t - a);
    return {hi, a - hi};
}

DoubleDouble twoProduct(double a, double b) {
    double p = a * b;
    DoubleDouble x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    DoubleDouble t = twoSum(a.lo, b.lo);
    s = quickTwoSum(s.hi, s.lo + t.hi);
    return quickTwoSum(s.hi, s.lo + t.lo);
}

DoubleDouble operator-(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

DoubleDouble operator-(DoubleDouble a, DoubleDouble b) {
    return a + -b;
}

DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = twoProduct(a.hi, b.hi);
    return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
    double q1 = a.hi / b.hi;
    DoubleDouble r = a - b * DoubleDouble{q1, 0.0};
    double q2 = r.hi / b.hi;
    r = r - b * DoubleDouble{q2, 0.0};
    double q3 = r.hi / b.hi;
    return quickTwoSum(q1, q2) + DoubleDouble{q3, 0.0};
}

DoubleDouble squareRoot(DoubleDouble a) {
    if (a.hi <= 0.0)
        return {0.0, 0.0};
    double s = __builtin_sqrt(a.hi);
    DoubleDouble residual = a - twoProduct(s, s);
    return quickTwoSum(s, residual.hi / (2.0 * s));
}

double magnitude(double x) {
    return x < 0.0 ? -x : x;
}

bool isNan(double x) {
    return x != x;
}

bool isInfinite(double x) {
    return magnitude(x) > 1.7976931348623157e308;
}

// Series are summed until a term no longer reaches the result's last bits.
constexpr double kNegligible = 0x1p-110;
constexpr int kMostTerms = 40;

// sin r and cos r for |r| <= pi/4 by their Taylor series.
DoubleDouble sinSeries(DoubleDouble r) {
    DoubleDouble square = r * r, term = r, sum = r;
    for (int n = 1; n < kMostTerms; ++n) {
        term = -(term * square) / DoubleDouble{(2.0 * n) * (2.0 * n + 1.0), 0.0};
        sum = sum + term;
        if (magnitude(term.hi) <= kNegligible * magnitude(sum.hi))
            break;
    }
    return sum;
}

DoubleDouble cosSeries(DoubleDouble r) {
    DoubleDouble square = r * r, term{1.0, 0.0}, sum{1.0, 0.0};
    for (int n = 1; n < kMostTerms; ++n) {
        term = -(term * square) / DoubleDouble{(2.0 * n - 1.0) * (2.0 * n), 0.0};
        sum = sum + term;
        if (magnitude(term.hi) <= kNegligible)
            break;
    }
    return sum;
}

// pi/2 in three parts (about 119 bits), and as a double-double.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr DoubleDouble kHalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Up to 2^20 radians the reduction below keeps the full precision; up to 2^52 about an ulp. Beyond
// that every double is a whole number and the angle means nothing any more: its exact remainder
// after whole turns of the double nearest 2 pi stands in, the same on every host.
constexpr double kLargestReduced = 0x1p+52;
constexpr double kDoubleTwoPi = 0x1.921fb54442d18p+2;

// x = quadrant * pi/2 + r with |r| <= about pi/4. The products are exact, so only the third part's
// truncation and the sums round.
DoubleDouble reduce(double x, int& quadrant) {
    if (magnitude(x) >= kLargestReduced)
        x = __builtin_fmod(x, kDoubleTwoPi);
    double k = __builtin_floor(x * kTwoOverPi + 0.5);
    DoubleDouble r = DoubleDouble{x, 0.0} - twoProduct(k, kHalfPi1);
    r = r - twoProduct(k, kHalfPi2);
    r = r - twoProduct(k, kHalfPi3);
    quadrant = static_cast<int>(k - 4.0 * __builtin_floor(k * 0.25));
    return r;
}

// sin (cosine false) or cos (cosine true) of a finite x within the reduced range.
double sineOrCosine(double x, bool cosine) {
    int quadrant = 0;
    DoubleDouble r = reduce(x, quadrant);
    if (cosine)
        quadrant = (quadrant + 1) % 4;
    DoubleDouble value = quadrant % 2 == 0 ? sinSeries(r) : cosSeries(r);
    return quadrant >= 2 ? -(value.hi + value.lo) : value.hi + value.lo;
}

// Below this atan x rounds to x itself (x^3/3 is under half its last bit), and the squares of the
// series would underflow.
constexpr double kTinyArctangent = 0x1p-27;

// atan t for 0 <= t <= 1: three halvings of the angle, atan t = 2 atan(t / (1 + sqrt(1 + t^2))),
// bring it below pi/32, where the series converges fast.
DoubleDouble atanOfUnitRange(DoubleDouble t) {
    constexpr int kHalvings = 3;
    DoubleDouble one{1.0, 0.0};
    for (int i = 0; i < kHalvings; ++i)
        t = t / (one + squareRoot(one + t * t));
    DoubleDouble square = t * t, power = t, sum = t;
    for (int n = 1; n < kMostTerms; ++n) {
        power = -(power * square);
        DoubleDouble term = power / DoubleDouble{2.0 * n + 1.0, 0.0};
        sum = sum + term;
        if (magnitude(term.hi) <= kNegligible * magnitude(sum.hi))
            break;
    }
    return sum * DoubleDouble{static_cast<double>(1 << kHalvings), 0.0};
}

} // namespace

extern "C" double sin(double x) {
    if (isNan(x) || isInfinite(x))
        return x - x; // NaN, as for every such argument
    if (x == 0.0)
        return x; // keeps the zero's sign
    return sineOrCosine(x, false);
}

extern "C" double cos(double x) {
    if (isNan(x) || isInfinite(x))
        return x - x;
    return sineOrCosine(x, true);
}

// Compilers may fuse a sin and a cos of one argument into this call.
extern "C" void sincos(double x, double* sine, double* cosine) {
    *sine = sin(x);
    *cosine = cos(x);
}

extern "C" double atan(double x) {
    if (isNan(x) || x == 0.0)
        return x + x; // NaN stays NaN; a zero keeps its sign
    double a = magnitude(x);
    if (a < kTinyArctangent)
        return x;
    DoubleDouble result{0.0, 0.0};
    if (isInfinite(a)) {
        result = kHalfPi;
    } else if (a > 1.0) {
        result = kHalfPi - atanOfUnitRange(DoubleDouble{1.0, 0.0} / DoubleDouble{a, 0.0});
    } else {
        result = atanOfUnitRange(DoubleDouble{a, 0.0});
    }
    double rounded = result.hi + result.lo;
    return x < 0.0 ? -rounded : rounded;
}
