// Householder QR least squares for a few columns, column by column, and
// held to lower bounds on combinations of the betas by the shortest move
// into them in the metric of R.
#include "numerics/LeastSquares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The sum of squares of the n values from `v`.
double SumOfSquares(const double* v, std::size_t n) {
  double s = 0.0;
  for (std::size_t i = 0; i < n; ++i) s += v[i] * v[i];
  return s;
}

double Dot(std::span<const double> a, std::span<const double> b) {
  double s = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// The dot product of the first k values of a and b.
double DotOfFirst(const QrBasis::ColumnValues& a, const QrBasis::ColumnValues& b, std::size_t k) {
  return Dot(std::span(a).first(k), std::span(b).first(k));
}

using BoundValues = std::array<double, maxBetaBounds>;
// The vector w_i of each bound in the metric of R, its first values those
// of the kept columns.
using BoundVectors = std::array<QrBasis::ColumnValues, maxBetaBounds>;

// The relative size of a slack below which a bound counts as met.
constexpr double slackTolerance = 1e-12;

// The shortest z with w_i . z >= d_i for the `count` bounds i, w_i of
// `size` values, a combination of the w_i of the active bounds.
struct ShortestStep {
  QrBasis::ColumnValues z{};
  unsigned active = 0;
  double squared = 0.0;  // |z|^2
};

// Solves for u on the bounds of `subset` (0 beyond them): the sum over
// them of u_i (w_i . w_j + d_i d_j) is d_j for each j of them, the normal
// equations of the least squares of the columns e_i = (w_i, d_i) against
// (0, ..., 0, 1); false when that system is singular.
bool SolveSubset(const BoundVectors& w, std::size_t size, const BoundValues& d, unsigned subset, std::size_t count,
                 BoundValues& u) {
  std::array<std::size_t, maxBetaBounds> index{};
  std::size_t k = 0;
  for (std::size_t i = 0; i < count; ++i)
    if ((subset >> i) & 1u) index[k++] = i;
  std::array<std::array<double, maxBetaBounds + 1>, maxBetaBounds> a;
  double largest = 0.0;
  for (std::size_t r = 0; r < k; ++r) {
    for (std::size_t c = 0; c < k; ++c)
      a[r][c] = DotOfFirst(w[index[r]], w[index[c]], size) + d[index[r]] * d[index[c]];
    a[r][k] = d[index[r]];
    largest = std::max(largest, a[r][r]);
  }
  // Gaussian elimination with partial pivoting, then back substitution.
  for (std::size_t c = 0; c < k; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < k; ++r)
      if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
    if (!(std::abs(a[pivot][c]) > 1e-12 * largest)) return false;
    std::swap_ranges(a[c].begin(), a[c].begin() + static_cast<std::ptrdiff_t>(k + 1), a[pivot].begin());
    for (std::size_t r = c + 1; r < k; ++r) {
      const double f = a[r][c] / a[c][c];
      for (std::size_t j = c; j <= k; ++j) a[r][j] -= f * a[c][j];
    }
  }
  u = {};
  for (std::size_t c = k; c-- > 0;) {
    double s = a[c][k];
    for (std::size_t j = c + 1; j < k; ++j) s -= a[c][j] * u[index[j]];
    u[index[c]] = s / a[c][c];
  }
  return true;
}

// The sum over the bounds of u_i w_i.
QrBasis::ColumnValues Combined(const BoundVectors& w, std::size_t size, const BoundValues& u, std::size_t count) {
  QrBasis::ColumnValues z{};
  for (std::size_t i = 0; i < count; ++i)
    if (u[i] != 0.0)
      for (std::size_t j = 0; j < size; ++j) z[j] += u[i] * w[i][j];
  return z;
}

// The rounds of the active-set method: each adds a bound or drops one, and
// a bound can be added once for each it meets, so few more than `count`
// are ever taken.
constexpr int activeSetRounds = 4 * static_cast<int>(maxBetaBounds) + 4;

// The shortest step: none when every slack d_i is within its tolerance;
// otherwise Lawson and Hanson's: the shortest z is -r / r_last for the
// residual r of the non-negative least squares of the columns e_i = (w_i,
// d_i) against (0, ..., 0, 1), r_last its last value, which their
// active-set method solves: the bound missed most at the z so far (for its
// size |w|) joins the set of positive u; where the least squares of the
// set gives some u_i at 0 or below, u moves towards it only as far as keeps
// all at 0 or above, and those reaching 0 leave the set. A bound that would
// leave as soon as it joined (rounding), or whose system is singular, is
// not taken again.
ShortestStep ShortestStepOf(const BoundVectors& w, std::size_t size, const BoundValues& d, const BoundValues& tolerance,
                            std::size_t count) {
  ShortestStep step;
  bool outside = false;
  for (std::size_t i = 0; i < count; ++i) outside = outside || d[i] > tolerance[i];
  if (!outside) return step;
  BoundValues length{};  // |w_j|, found when first needed
  BoundValues u{};
  unsigned passive = 0;
  unsigned refused = 0;
  // z at u: the sum of u_i w_i over 1 - d . u (which stays above 0 while
  // the bounds can be met together).
  const auto shortest = [&](const BoundValues& at, double& scale) {
    double du = 0.0;
    for (std::size_t i = 0; i < count; ++i) du += d[i] * at[i];
    scale = 1.0 - du;
    QrBasis::ColumnValues z = Combined(w, size, at, count);
    if (scale > 0.0)
      for (double& v : z) v /= scale;
    return z;
  };
  for (int round = 0; round < activeSetRounds; ++round) {
    std::size_t entering = count;
    double worst = 0.0;
    for (std::size_t j = 0; j < count; ++j) {
      if (((passive | refused) >> j) & 1u) continue;
      const double miss = d[j] - DotOfFirst(w[j], step.z, size) - tolerance[j];
      if (!(miss > 0.0)) continue;
      if (length[j] == 0.0) length[j] = std::sqrt(DotOfFirst(w[j], w[j], size));
      if (length[j] > 0.0 && miss / length[j] > worst) {
        worst = miss / length[j];
        entering = j;
      }
    }
    if (entering == count) break;
    unsigned trial = passive | (1u << entering);
    BoundValues next = u;
    for (int inner = 0; inner < activeSetRounds; ++inner) {
      BoundValues target{};
      if (!SolveSubset(w, size, d, trial, count, target)) {
        trial = 0;
        break;
      }
      double share = 1.0;
      for (std::size_t i = 0; i < count; ++i)
        if ((trial >> i) & 1u && !(target[i] > 0.0)) share = std::min(share, next[i] / (next[i] - target[i]));
      for (std::size_t i = 0; i < count; ++i) next[i] += share * (target[i] - next[i]);
      if (share == 1.0) break;
      for (std::size_t i = 0; i < count; ++i) {
        if (!((trial >> i) & 1u) || next[i] > 0.0) continue;
        trial &= ~(1u << i);
        next[i] = 0.0;
      }
      if (!((trial >> entering) & 1u)) break;
    }
    double nextScale = 1.0;
    const QrBasis::ColumnValues z = shortest(next, nextScale);
    if (!((trial >> entering) & 1u) || !(nextScale > 0.0)) {
      refused |= 1u << entering;
      continue;
    }
    passive = trial;
    u = next;
    step.z = z;
  }
  step.active = passive;
  step.squared = DotOfFirst(step.z, step.z, size);
  return step;
}

}  // namespace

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
  sizes_.reserve(maxColumns_);
}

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
  for (std::size_t j = 0; j < rank_; ++j) Reflect(j, c);
  return size2;
}

bool QrBasis::Add(std::span<const double> column) {
  const double size2 = Reflected(column);
  const std::size_t k = rank_;
  const double* c = scratch_.data();
  const double tail2 = k < n_ && k < maxColumns_ ? SumOfSquares(c + k, n_ - k) : 0.0;
  if (!(tail2 > dependentTolerance * dependentTolerance * size2)) {
    kept_.push_back(false);
    return false;
  }
  const double tail = std::sqrt(tail2);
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
  for (std::size_t i = 0; i < n_; ++i) next[i] = i < k ? q[i] : q[i] - s * h[i];
  if (sizes_.size() > rank_) sizes_.resize(rank_);
  sizes_.push_back(size2);
  ++rank_;
  kept_.push_back(true);
  return true;
}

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

// R(j, l) is r_[l * maxColumns_ + j].
void QrBasis::BackSubstitute(double* x) const {
  for (std::size_t j = rank_; j-- > 0;) {
    double s = x[j];
    for (std::size_t l = j + 1; l < rank_; ++l) s -= r_[l * maxColumns_ + j] * x[l];
    x[j] = s / r_[j * maxColumns_ + j];
  }
}

std::vector<double> QrBasis::Betas() const {
  const double* q = Qty(rank_);
  std::vector<double> kept(q, q + rank_);
  BackSubstitute(kept.data());
  std::vector<double> betas(kept_.size(), 0.0);
  std::size_t j = 0;
  for (std::size_t i = 0; i < kept_.size(); ++i)
    if (kept_[i]) betas[i] = kept[j++];
  return betas;
}

// The bounds in the metric of R at the unbounded betas.
struct QrBasis::BoundsInR {
  std::size_t count = 0;
  BoundVectors u{};          // R^-T of the weights on the kept columns
  BoundValues slack{};       // lowest - weights . betas
  BoundValues size{};        // |lowest| + the sum of |weight * beta|
  BoundValues nextWeight{};  // the weight on the next column to be given
};

QrBasis::ColumnValues QrBasis::KeptBetas() const {
  if (rank_ > maxBoundedColumns) throw std::length_error("more kept columns than a bounded fit takes");
  const double* q = Qty(rank_);
  ColumnValues kept{};
  std::copy(q, q + rank_, kept.begin());
  BackSubstitute(kept.data());
  return kept;
}

QrBasis::BoundsInR QrBasis::InR(std::span<const BetaBound> bounds, const ColumnValues& betas, bool vectors) const {
  BoundsInR in;
  in.count = std::min(bounds.size(), maxBetaBounds);
  // The places of the kept columns among those given.
  std::array<std::size_t, maxBoundedColumns> places{};
  std::size_t kept = 0;
  for (std::size_t column = 0; column < kept_.size() && column < BetaBound::maxWeights; ++column)
    if (kept_[column]) places[kept++] = column;
  bool outside = false;
  for (std::size_t i = 0; i < in.count; ++i) {
    const BetaBound& bound = bounds[i];
    // The slack over the kept columns.
    double dot = 0.0;
    double size = std::abs(bound.lowest);
    for (std::size_t j = 0; j < kept; ++j) {
      const double part = bound.weights[places[j]] * betas[j];
      dot += part;
      size += std::abs(part);
    }
    in.slack[i] = bound.lowest - dot;
    in.size[i] = size;
    in.nextWeight[i] = kept_.size() < BetaBound::maxWeights ? bound.weights[kept_.size()] : 0.0;
    outside = outside || in.slack[i] > slackTolerance * size;
  }
  if (!vectors && !outside) return in;
  for (std::size_t i = 0; i < in.count; ++i) {
    // R^T u = the weights on the kept columns, by forward substitution;
    // R(l, j) is r_[j * maxColumns_ + l].
    ColumnValues& u = in.u[i];
    for (std::size_t j = 0; j < rank_; ++j) {
      double s = j < kept ? bounds[i].weights[places[j]] : 0.0;
      for (std::size_t l = 0; l < j; ++l) s -= r_[j * maxColumns_ + l] * u[l];
      u[j] = s / r_[j * maxColumns_ + j];
    }
  }
  return in;
}

// The shortest step into the bounds `in` of `rank` kept columns, each slack
// checked to slackTolerance of its size.
ShortestStep ShortestStepOf(const QrBasis::BoundsInR& in, std::size_t rank) {
  BoundValues tolerance{};
  for (std::size_t i = 0; i < in.count; ++i) tolerance[i] = slackTolerance * in.size[i];
  return ShortestStepOf(in.u, rank, in.slack, tolerance, in.count);
}

double QrBasis::SseWithin(std::span<const BetaBound> bounds) const {
  return Sse() + ShortestStepOf(InR(bounds, KeptBetas(), false), rank_).squared;
}

std::vector<double> QrBasis::BetasOfColumns(const ColumnValues& kept) const {
  std::vector<double> betas(kept_.size(), 0.0);
  std::size_t j = 0;
  for (std::size_t column = 0; column < kept_.size(); ++column)
    if (kept_[column]) betas[column] = kept[j++];
  return betas;
}

// The kept betas `kept` moved by the step z in the metric of R: R move = z.
QrBasis::ColumnValues QrBasis::Moved(ColumnValues kept, ColumnValues move) const {
  BackSubstitute(move.data());
  for (std::size_t j = 0; j < rank_; ++j) kept[j] += move[j];
  return kept;
}

BoundedBetas QrBasis::BetasWithin(std::span<const BetaBound> bounds) const {
  ColumnValues kept = KeptBetas();
  BoundedBetas bounded{{}, Sse(), 0};
  const BoundsInR in = InR(bounds, kept, false);
  const ShortestStep step = ShortestStepOf(in, rank_);
  if (step.active != 0) {
    kept = Moved(kept, step.z);
    bounded.sse += step.squared;
    bounded.active = step.active;
  }
  bounded.betas = BetasOfColumns(kept);
  return bounded;
}

QrBasis::ColumnValues QrBasis::InverseRow(std::size_t j) const {
  // Row j of R^-1: R^T x = e_j by forward substitution (x is zero before j);
  // R(l, m) is r_[m * maxColumns_ + l].
  ColumnValues x{};
  for (std::size_t m = j; m < rank_; ++m) {
    double s = m == j ? 1.0 : 0.0;
    for (std::size_t l = j; l < m; ++l) s -= r_[m * maxColumns_ + l] * x[l];
    x[m] = s / r_[m * maxColumns_ + m];
  }
  return x;
}

double QrBasis::LargestInflation() const {
  if (rank_ > maxBoundedColumns) throw std::length_error("more kept columns than a bounded fit takes");
  double largest = rank_ > 0 ? 1.0 : 0.0;
  for (std::size_t j = 0; j < rank_; ++j) {
    const ColumnValues row = InverseRow(j);
    largest = std::max(largest, sizes_[j] * DotOfFirst(row, row, rank_));
  }
  return largest;
}

QrBasis::Projection QrBasis::Project(std::span<const BetaBound> bounds, double inflationLimit) const {
  Projection p = Project();
  p.inflationLimit = inflationLimit;
  for (std::size_t j = 0; j < rank_ && inflationLimit > 0.0; ++j) {
    p.inverse.push_back(InverseRow(j));
    p.rowSizes.push_back(DotOfFirst(p.inverse[j], p.inverse[j], rank_));
  }
  p.sizes.assign(sizes_.begin(), sizes_.begin() + static_cast<std::ptrdiff_t>(rank_));
  const BoundsInR in = InR(bounds, KeptBetas(), true);
  p.bounds.reserve(in.count);
  for (std::size_t i = 0; i < in.count; ++i) p.bounds.push_back({in.u[i], in.slack[i], in.size[i], in.nextWeight[i]});
  return p;
}

QrBasis::Projection QrBasis::ProjectWithin(std::span<const BetaBound> bounds) const {
  Projection p = Project();
  const ColumnValues kept = KeptBetas();
  const BoundsInR in = InR(bounds, kept, false);
  const ShortestStep step = ShortestStepOf(in, rank_);
  p.betas = BetasOfColumns(step.active == 0 ? kept : Moved(kept, step.z));
  if (step.active == 0) return p;
  // The bounded residual r - Q z, z the shortest step, and the directions
  // Q u_i of the active bounds, made orthonormal.
  const std::size_t n = p.residual.size();
  const ColumnValues& z = step.z;
  for (std::size_t j = 0; j < rank_; ++j)
    for (std::size_t i = 0; i < n; ++i) p.residual[i] -= p.q[j * n + i] * z[j];
  p.rr += step.squared;
  for (std::size_t b = 0; b < in.count; ++b) {
    if (!((step.active >> b) & 1u)) continue;
    std::vector<double> e(n, 0.0);
    for (std::size_t j = 0; j < rank_; ++j)
      for (std::size_t i = 0; i < n; ++i) e[i] += p.q[j * n + i] * in.u[b][j];
    const double size = std::sqrt(SumOfSquares(e.data(), n));
    for (std::size_t f = 0; f * n < p.restored.size(); ++f) {
      const std::span<const double> other(&p.restored[f * n], n);
      const double c = Dot(other, e);
      for (std::size_t i = 0; i < n; ++i) e[i] -= c * other[i];
    }
    const double left = std::sqrt(SumOfSquares(e.data(), n));
    if (!(left > 1e-8 * size)) continue;  // along one restored already
    for (double& v : e) v /= left;
    p.restored.insert(p.restored.end(), e.begin(), e.end());
  }
  return p;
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
  return std::max(0.0, rr - rc * rc / tail2);
}

double QrBasis::Projection::SseWithin(std::span<const double> column, double cc) const {
  if (bounds.empty() && !(inflationLimit > 0.0)) return SseWith(column, cc);
  const std::size_t n = residual.size();
  const double rc = Dot(residual, column);
  QrBasis::ColumnValues qc{};  // Q^T c
  double tail2 = cc;
  for (std::size_t j = 0; j < rank; ++j) {
    qc[j] = Dot(std::span<const double>(&q[j * n], n), column);
    tail2 -= qc[j] * qc[j];
  }
  const bool dependent = !(tail2 > 1e-14 * cc);
  if (inflationLimit > 0.0) {
    // R^-1 with the column: its rows j gain (R^-1 Q^T c)_j / |tail| at the
    // end, and the new row is 1 / |tail|.
    double largest = dependent ? 1.0 : cc / tail2;
    for (std::size_t j = 0; j < rank; ++j) {
      const double w = dependent ? 0.0 : DotOfFirst(inverse[j], qc, rank);
      largest = std::max(largest, sizes[j] * (rowSizes[j] + w * w / tail2));
    }
    if (largest > inflationLimit) return std::numeric_limits<double>::infinity();
  }
  const double sse = dependent ? rr : std::max(0.0, rr - rc * rc / tail2);
  const double beta = dependent ? 0.0 : rc / tail2;
  const double root = dependent ? 0.0 : std::sqrt(tail2);
  // With the column, the betas so far move by -beta R^-1 (Q^T c), so each
  // slack by beta (u . Q^T c - its weight on the column), and R^-T of the
  // weights gains the last value (weight - u . Q^T c) / |the column's tail|.
  const std::size_t count = bounds.size();
  BoundValues d;
  BoundValues tolerance;
  BoundValues uqc;
  bool outside = false;
  for (std::size_t i = 0; i < count; ++i) {
    const PreparedBound& bound = bounds[i];
    uqc[i] = DotOfFirst(bound.u, qc, rank);
    d[i] = bound.slack + beta * (uqc[i] - bound.nextWeight);
    tolerance[i] = slackTolerance * (bound.size + std::abs(beta * uqc[i]) + std::abs(beta * bound.nextWeight));
    outside = outside || d[i] > tolerance[i];
  }
  if (!outside) return sse;
  // The bounds' vectors with the column: u_i and its last value.
  BoundVectors w;
  for (std::size_t i = 0; i < count; ++i) {
    w[i] = bounds[i].u;
    w[i][rank] = dependent ? 0.0 : (bounds[i].nextWeight - uqc[i]) / root;
  }
  return sse + ShortestStepOf(w, rank + 1, d, tolerance, count).squared;
}

void QrBasis::Projection::RemoveFrom(std::span<double> v) const {
  const std::size_t n = residual.size();
  // The parts along the restored directions, which lie in the span of Q.
  std::vector<double> back(restored.size() / std::max<std::size_t>(n, 1));
  for (std::size_t f = 0; f < back.size(); ++f) back[f] = Dot(std::span<const double>(&restored[f * n], n), v);
  for (std::size_t j = 0; j < rank; ++j) {
    double b = 0.0;
    for (std::size_t i = 0; i < n; ++i) b += q[j * n + i] * v[i];
    for (std::size_t i = 0; i < n; ++i) v[i] -= b * q[j * n + i];
  }
  for (std::size_t f = 0; f < back.size(); ++f)
    for (std::size_t i = 0; i < n; ++i) v[i] += back[f] * restored[f * n + i];
}
