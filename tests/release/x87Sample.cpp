// Two functions for the x87 check: one that computes in long double, which
// the x87 unit holds on every x86 Windows target, and one that computes in
// double, which SSE2 registers hold in both builds.

long double HalfExtended(long double x) {
    return x / 2;
}

void HalfDouble(double& x) {
    x /= 2;
}
