#pragma once
// Linear least squares for a few columns by Householder QR: the fit of the
// betas of a curve model for fixed decay parameters, built column by column
// so that a search can try many last columns against one start, and held,
// when asked, to lower bounds on combinations of the betas.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

// A lower bound on the betas of a least-squares fit: the sum over the
// columns j of weights[j] * b[j] is at least `lowest` (columns beyond the
// weights count 0).
struct BetaBound {
  static constexpr std::size_t maxWeights = 4;
  std::array<double, maxWeights> weights{};
  double lowest = 0.0;
};

// The most bounds a fit takes (more are left out): a lower and an upper
// bound on each of four combinations of the betas.
inline constexpr std::size_t maxBetaBounds = 10;

// The least-squares betas within their bounds.
struct BoundedBetas {
  std::vector<double> betas;  // of every column given, 0 for a dropped one
  double sse = 0.0;           // the residual sum of squares at them
  unsigned active = 0;        // bit i set: bound i holds with equality (it moved the betas)
};

// The Householder QR factorisation of the columns given so far, for the
// observations y (n of them), and the least-squares solution b of A b ~ y.
//
// Adding column k applies the k reflections so far to it; its part below row
// k, of length t, becomes the next reflection, with R(k,k) = -sign * t. When
// t <= dependentTolerance * |column| the column lies, to rounding, in the
// span of the columns before it: it is dropped, its beta is 0, and the
// betas of the others are the least-squares solution. Nothing here forms
// the normal equations, so an ill-conditioned A costs accuracy in
// proportion to its condition number, not to its square.
class QrBasis {
 public:
  // The relative size below which an added column counts as dependent.
  static constexpr double dependentTolerance = 1e-10;

  // The most kept columns of a bounded fit (BetasWithin, SseWithin,
  // LargestInflation, the projections with bounds); more throw
  // std::length_error.
  static constexpr std::size_t maxBoundedColumns = 8;
  using ColumnValues = std::array<double, maxBoundedColumns>;

  // A basis without columns for the observations y, with room for
  // maxColumns columns.
  QrBasis(std::span<const double> y, int maxColumns);

  // Adds `column` (n values) and gives true, or gives false when it is
  // dependent on the columns already there (it is dropped). At most
  // maxColumns columns in all.
  bool Add(std::span<const double> column);

  // Goes back to the first `columns` columns given (dropped ones counted).
  void Truncate(int columns);

  // The number of columns given so far, dropped ones included.
  int Columns() const { return static_cast<int>(kept_.size()); }

  // The residual sum of squares of y against the columns so far: |Q^T y|^2
  // over the rows below the kept columns.
  double Sse() const;

  // What Sse() would give with `column` added, leaving the basis as it is.
  double SseWith(std::span<const double> column);

  // The betas of the columns so far that minimise the sum of squares among
  // those within `bounds` (at most maxBetaBounds, jointly satisfiable), and
  // that sum: the unbounded solution when it lies within them; otherwise
  // the minimum of the convex problem, some bounds held as equalities.
  // Found in the metric of R: with z = R (b - b_u), b_u the unbounded
  // betas, bound i reads w_i . z >= d_i (R^T w_i = its weights, d_i =
  // lowest - weights . b_u), and the sum grows by |z|^2: the shortest such
  // z, by the active-set method on its multipliers. A dropped column keeps
  // its beta 0. A bound's slack is checked to 1e-12 of its size.
  BoundedBetas BetasWithin(std::span<const BetaBound> bounds) const;
  // BetasWithin(bounds).sse, without the betas.
  double SseWithin(std::span<const BetaBound> bounds) const;

  // The largest variance inflation factor of the kept columns: for each,
  // |column|^2 times the squared norm of its row of R^-1, which is 1 /
  // sin^2 of its angle to the span of the other kept columns (1 for
  // orthogonal columns; it grows without bound as a column nears the span
  // of the others, and its beta's sensitivity to the observations with it).
  // 0 without kept columns.
  double LargestInflation() const;

  // The part of y and an orthonormal basis of the kept columns, for trying
  // many further columns quickly: for a column c with |c|^2 = cc,
  // Sse() with c added is |r|^2 - (r.c)^2 / (cc - |Q^T c|^2) in exact
  // arithmetic. Less accurate than SseWith where that is near 0.
  //
  // Projected with bounds (Project(bounds)), SseWithin tries further
  // columns against them, from what it prepared of them. Projected within
  // bounds (ProjectWithin), r is the residual of BetasWithin and the span
  // removed is that of the moves of the betas that keep its active bounds
  // equal: the kept columns less the directions Q w_i of the active bounds
  // (`restored`, orthonormal).
  struct Projection {
    std::size_t rank = 0;
    std::vector<double> q;         // the kept columns of Q, n values each
    std::vector<double> residual;  // r = y - Q Q^T y (ProjectWithin: y less the bounded fit)
    double rr = 0.0;               // |r|^2, that is Sse() (ProjectWithin: the bounded sum)
    std::vector<double> restored;  // the directions of the active bounds, n values each
    // Sse() with `column` added, |column|^2 being cc; Sse() itself when the
    // column is dependent. Unbounded.
    double SseWith(std::span<const double> column, double cc) const;
    // What BetasWithin(bounds).sse would give with `column` added, |column|^2
    // being cc, the bounds those given to Project(bounds, limit); SseWith
    // without them. Infinity when LargestInflation with the column would be
    // above the limit (when that is above 0).
    double SseWithin(std::span<const double> column, double cc) const;
    // Takes the part in the span of the kept columns (less `restored`) off
    // v: v - Q Q^T v + E E^T v, E the restored directions.
    void RemoveFrom(std::span<double> v) const;

    // Of each bound given to Project: R^-T of its weights on the kept
    // columns, its slack d at the unbounded betas, and its weight on the
    // next column given.
    struct PreparedBound {
      ColumnValues u;
      double slack = 0.0;
      double size = 0.0;  // the scale of the slack, for its tolerance
      double nextWeight = 0.0;
    };
    std::vector<PreparedBound> bounds;
    double inflationLimit = 0.0;        // 0: none
    std::vector<ColumnValues> inverse;  // the rows of R^-1 of the kept columns (with an inflation limit)
    std::vector<double> rowSizes;       // their squared norms
    std::vector<double> sizes;          // |column|^2 of the kept columns
    std::vector<double> betas;          // ProjectWithin: the betas of BetasWithin
  };
  Projection Project() const;
  Projection Project(std::span<const BetaBound> bounds, double inflationLimit) const;
  Projection ProjectWithin(std::span<const BetaBound> bounds) const;

  // The bounds of BetasWithin in the metric of R, at the unbounded betas.
  struct BoundsInR;

  // The betas of the columns given so far, in their order (0 for a dropped
  // column), by back substitution in R b = Q^T y.
  std::vector<double> Betas() const;

 private:
  // The bounds in the metric of R at `betas`: the vectors u only when some
  // bound is missed, or when `vectors` asks for them.
  BoundsInR InR(std::span<const BetaBound> bounds, const ColumnValues& betas, bool vectors) const;
  // Applies reflection j, H_j = I - vScale_[j] h h^T, to the n values
  // from `v` (h zero above row j, so rows j on).
  void Reflect(std::size_t j, double* v) const;
  // Copies `column` into scratch_ with the reflections of the kept columns
  // applied, and gives |column|^2 (before them).
  double Reflected(std::span<const double> column);
  // Solves R x = x in place for the first rank_ values of `x`, by back
  // substitution.
  void BackSubstitute(double* x) const;
  // The betas of the kept columns; row j of R^-1.
  ColumnValues KeptBetas() const;
  ColumnValues InverseRow(std::size_t j) const;
  // The betas of every column given from those of the kept ones, 0 for a
  // dropped one; the kept betas moved by `move` in the metric of R.
  std::vector<double> BetasOfColumns(const ColumnValues& kept) const;
  ColumnValues Moved(ColumnValues kept, ColumnValues move) const;
  double* Qty(std::size_t level) { return &qty_[level * n_]; }
  const double* Qty(std::size_t level) const { return &qty_[level * n_]; }

  std::size_t n_;
  std::size_t maxColumns_;
  std::vector<double> qty_;     // Q^T y after 0, 1, ... kept columns, n values each; the first is y
  std::vector<double> v_;       // the Householder vectors, n values each, zero above their row
  std::vector<double> vScale_;  // 2 / (v^T v) of each reflection
  std::vector<double> r_;       // R by columns, maxColumns values each, rows 0 to the diagonal
  std::vector<bool> kept_;      // of each column given: kept or dropped
  std::vector<double> sizes_;   // |column|^2 of each kept column
  std::vector<double> scratch_;
  std::size_t rank_ = 0;  // the kept columns
};
