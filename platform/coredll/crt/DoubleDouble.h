// Double-double arithmetic: a value as the unevaluated sum of two doubles, about 106 bits, built
// from nothing but IEEE additions, multiplications, divisions and square roots, which every host
// rounds alike. constexpr, so tables of constants come out of the same operations on every
// compiler.
#pragma once

namespace coredll {

struct DoubleDouble {
    double hi, lo;
};

// Exact sum and product of two doubles as a double-double (Knuth, Dekker).
constexpr DoubleDouble twoSum(double a, double b) {
    double s = a + b;
    double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

constexpr DoubleDouble quickTwoSum(double a, double b) {
    double s = a + b;
    return {s, b - (s - a)};
}

constexpr DoubleDouble split(double a) {
    double t = 134217729.0 * a; // 2^27 + 1
    double hi = t - (t - a);
    return {hi, a - hi};
}

constexpr DoubleDouble twoProduct(double a, double b) {
    double p = a * b;
    DoubleDouble x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

constexpr DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    DoubleDouble t = twoSum(a.lo, b.lo);
    s = quickTwoSum(s.hi, s.lo + t.hi);
    return quickTwoSum(s.hi, s.lo + t.lo);
}

// a + b when |b| is well below |a| (no cancellation): one exact sum fewer, about as accurate.
constexpr DoubleDouble addSmaller(DoubleDouble a, DoubleDouble b) {
    DoubleDouble s = twoSum(a.hi, b.hi);
    return quickTwoSum(s.hi, s.lo + (a.lo + b.lo));
}

constexpr DoubleDouble operator-(DoubleDouble a) {
    return {-a.hi, -a.lo};
}

constexpr DoubleDouble operator-(DoubleDouble a, DoubleDouble b) {
    return a + -b;
}

constexpr DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
    DoubleDouble p = twoProduct(a.hi, b.hi);
    return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

constexpr DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
    double q1 = a.hi / b.hi;
    DoubleDouble r = a - b * DoubleDouble{q1, 0.0};
    double q2 = r.hi / b.hi;
    r = r - b * DoubleDouble{q2, 0.0};
    double q3 = r.hi / b.hi;
    return quickTwoSum(q1, q2) + DoubleDouble{q3, 0.0};
}

inline DoubleDouble squareRoot(DoubleDouble a) {
    if (a.hi <= 0.0) {
        return {0.0, 0.0};
    }
    double s = __builtin_sqrt(a.hi);
    DoubleDouble residual = a - twoProduct(s, s);
    return quickTwoSum(s, residual.hi / (2.0 * s));
}

constexpr double magnitude(double x) {
    return x < 0.0 ? -x : x;
}

} // namespace coredll
