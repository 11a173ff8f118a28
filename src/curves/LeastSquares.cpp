// Householder QR least squares for a few columns, column by column.
#include "curves/LeastSquares.h"

#include <algorithm>
#include <cmath>

namespace {

// The sum of squares of the n values from `v`.
double SumOfSquares(const double* v, std::size_t n) {
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += v[i] * v[i];
  return s;
}

}  // namespace

// qty_ has one level more than there are columns: level 0 stays y and level k holds y after k
// reflections, so going back to fewer columns needs no recomputation.
QrBasis::QrBasis(std::span<const double> y, int maxColumns)
    : n_(y.size()),
      maxColumns_(static_cast<std::size_t>(maxColumns)),
      qty_((maxColumns_ + 1) * n_),
      v_(maxColumns_ * n_),
      vScale_(maxColumns_),
      r_(maxColumns_ * maxColumns_),
      scratch_(n_) {
  std::copy(y.begin(), y.end(), qty_.begin());
  kept_.reserve(maxColumns_);
}

// Takes s = vScale_[j] (h . v) and subtracts s h, so the matrix H_j is never formed. Rows above j
// keep their values.
void QrBasis::Reflect(std::size_t j, double* v) const {
  const double* h = &v_[j * n_];
  double s = 0.0;
  for (std::size_t i = j; i < n_; ++i) s += h[i] * v[i];
  s *= vScale_[j];
  for (std::size_t i = j; i < n_; ++i) v[i] -= s * h[i];
}

double QrBasis::Reflected(std::span<const double> column) {
  double* c = scratch_.data();
  std::copy(column.begin(), column.end(), c);
  const double size2 = SumOfSquares(c, n_);
  // The reflections must run in the order they were made, since each was built from a column
  // already changed by those before it. The result stays in scratch_ only until the next call that
  // uses it.
  for (std::size_t j = 0; j < rank_; ++j) Reflect(j, c);
  return size2;
}

bool QrBasis::Add(std::span<const double> column) {
  const double size2 = Reflected(column);
  const std::size_t k = rank_;
  const double* c = scratch_.data();
  // With n_ or maxColumns_ columns already kept there is no row or storage left, so the tail
  // counts as 0 and the column is dropped.
  const double tail2 = k < n_ && k < maxColumns_ ? SumOfSquares(c + k, n_ - k) : 0.0;
  // Squares are compared, which saves the roots. The negated form also drops a zero column (0 > 0
  // is false) and one whose size is NaN, so the division for vScale_ below never meets a zero
  // tail.
  if (!(tail2 > dependentTolerance * dependentTolerance * size2)) {
    kept_.push_back(false);
    return false;
  }
  const double tail = std::sqrt(tail2);
  // For c = (3, 4) at k = 0: tail = 5, alpha = -5, h = (8, 4), vScale_ = 2 / 80 = 0.025.
  // Reflecting c gives s = 0.025 * 40 = 1 and c - h = (-5, 0), that is (alpha, 0).
  const double alpha = c[k] >= 0.0 ? -tail : tail;
  double* h = &v_[k * n_];
  std::fill(h, h + k, 0.0);
  std::copy(c + k, c + n_, h + k);
  h[k] -= alpha;  // c_k - alpha: no cancellation, alpha has the other sign
  vScale_[k] = 2.0 / SumOfSquares(h + k, n_ - k);
  double* r = &r_[k * maxColumns_];
  std::copy(c, c + k, r);
  r[k] = alpha;

  const double* q = Qty(k);
  double* next = Qty(k + 1);
  double s = 0.0;
  for (std::size_t i = k; i < n_; ++i) s += h[i] * q[i];
  s *= vScale_[k];
  // Written to the next level rather than in place, so that level k survives for Truncate.
  for (std::size_t i = 0; i < n_; ++i) next[i] = i < k ? q[i] : q[i] - s * h[i];
  ++rank_;
  kept_.push_back(true);
  return true;
}

// Only the flags and the rank change; the next Add overwrites the stale levels. With flags kept,
// dropped, kept, Truncate(2) leaves rank 1.
void QrBasis::Truncate(int columns) {
  kept_.resize(static_cast<std::size_t>(std::clamp(columns, 0, Columns())));
  rank_ = static_cast<std::size_t>(std::count(kept_.begin(), kept_.end(), true));
}

double QrBasis::Sse() const { return rank_ < n_ ? SumOfSquares(Qty(rank_) + rank_, n_ - rank_) : 0.0; }

double QrBasis::SseWith(std::span<const double> column) {
  const double size2 = Reflected(column);
  const std::size_t k = rank_;
  if (k >= n_) return 0.0;
  const std::size_t m = n_ - k;
  const double* c = scratch_.data() + k;
  const double* r = Qty(k) + k;
  const double tail2 = SumOfSquares(c, m);
  if (!(tail2 > dependentTolerance * dependentTolerance * size2)) return SumOfSquares(r, m);
  // The residual r less its projection on the column's part c: what the
  // next reflection would leave below row k.
  double cr = 0.0;
  for (std::size_t i = 0; i < m; ++i) cr += c[i] * r[i];
  const double d = cr / tail2;
  double s = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    const double e = r[i] - d * c[i];
    s += e * e;
  }
  return s;
}

std::vector<double> QrBasis::Betas() const {
  const double* q = Qty(rank_);
  std::vector<double> kept(rank_);
  // r_ is stored by columns, so r_[l * maxColumns_ + j] is row j of column l. The diagonal is
  // nonzero because Add keeps no column with a zero tail.
  for (std::size_t j = rank_; j-- > 0;) {
    double s = q[j];
    for (std::size_t l = j + 1; l < rank_; ++l) s -= r_[l * maxColumns_ + j] * kept[l];
    kept[j] = s / r_[j * maxColumns_ + j];
  }
  std::vector<double> betas(kept_.size(), 0.0);
  std::size_t j = 0;
  // Kept solutions (2, 5) with flags kept, dropped, kept become betas (2, 0, 5).
  for (std::size_t i = 0; i < kept_.size(); ++i)
    if (kept_[i]) betas[i] = kept[j++];
  return betas;
}

QrBasis::Projection QrBasis::Project() const {
  Projection p;
  p.rank = rank_;
  p.q.assign(rank_ * n_, 0.0);
  p.residual.assign(n_, 0.0);
  const double* q = Qty(rank_);
  for (std::size_t i = rank_; i < n_; ++i) p.residual[i] = q[i];
  // Q = H_0 H_1 ... H_(rank-1): the reflections from the last to the first.
  const auto applyQ = [&](double* v) {
    for (std::size_t j = rank_; j-- > 0;) Reflect(j, v);
  };
  // Column j of Q is Q applied to the unit vector e_j.
  for (std::size_t j = 0; j < rank_; ++j) {
    p.q[j * n_ + j] = 1.0;
    applyQ(&p.q[j * n_]);
  }
  applyQ(p.residual.data());
  p.rr = Sse();
  return p;
}

double QrBasis::Projection::SseWith(std::span<const double> column, double cc) const {
  const std::size_t n = residual.size();
  double rc = 0.0;
  for (std::size_t i = 0; i < n; ++i) rc += residual[i] * column[i];
  double tail2 = cc;
  for (std::size_t j = 0; j < rank; ++j) {
    double b = 0.0;
    for (std::size_t i = 0; i < n; ++i) b += q[j * n + i] * column[i];
    tail2 -= b * b;
  }
  // The difference above has an error of about 1e-16 cc.
  if (!(tail2 > 1e-14 * cc)) return rr;
  // Rounding can take the difference slightly below 0, which a sum of squares cannot be.
  return std::max(0.0, rr - rc * rc / tail2);
}

void QrBasis::Projection::RemoveFrom(std::span<double> v) const {
  const std::size_t n = residual.size();
  // Each b is taken from v as already reduced by the earlier columns, which limits the build-up of
  // rounding error.
  for (std::size_t j = 0; j < rank; ++j) {
    double b = 0.0;
    for (std::size_t i = 0; i < n; ++i) b += q[j * n + i] * v[i];
    for (std::size_t i = 0; i < n; ++i) v[i] -= b * q[j * n + i];
  }
}
