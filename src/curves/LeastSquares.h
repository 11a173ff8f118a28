#pragma once
// Linear least squares for a few columns by Householder QR: the fit of the
// betas of a curve model for fixed decay parameters, built column by column
// so that a search can try many last columns against one start.
#include <cstddef>
#include <span>
#include <vector>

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

  // The part of y and an orthonormal basis of the kept columns, for trying
  // many further columns quickly: for a column c with |c|^2 = cc,
  // Sse() with c added is |r|^2 - (r.c)^2 / (cc - |Q^T c|^2) in exact
  // arithmetic. Less accurate than SseWith where that is near 0.
  struct Projection {
    std::size_t rank = 0;
    std::vector<double> q;         // the kept columns of Q, n values each
    std::vector<double> residual;  // r = y - Q Q^T y
    double rr = 0.0;               // |r|^2, that is Sse()
    // Sse() with `column` added, |column|^2 being cc; Sse() itself when the
    // column is dependent.
    double SseWith(std::span<const double> column, double cc) const;
    // Takes the part in the span of the kept columns off v: v - Q Q^T v.
    void RemoveFrom(std::span<double> v) const;
  };
  Projection Project() const;

  // The betas of the columns given so far, in their order (0 for a dropped
  // column), by back substitution in R b = Q^T y.
  std::vector<double> Betas() const;

 private:
  // Applies reflection j, H_j = I - vScale_[j] h h^T, to the n values
  // from `v` (h zero above row j, so rows j on).
  void Reflect(std::size_t j, double* v) const;
  // Copies `column` into scratch_ with the reflections of the kept columns
  // applied, and gives |column|^2 (before them).
  double Reflected(std::span<const double> column);
  double* Qty(std::size_t level) { return &qty_[level * n_]; }
  const double* Qty(std::size_t level) const { return &qty_[level * n_]; }

  std::size_t n_;
  std::size_t maxColumns_;
  std::vector<double> qty_;     // Q^T y after 0, 1, ... kept columns, n values each; the first is y
  std::vector<double> v_;       // the Householder vectors, n values each, zero above their row
  std::vector<double> vScale_;  // 2 / (v^T v) of each reflection
  std::vector<double> r_;       // R by columns, maxColumns values each, rows 0 to the diagonal
  std::vector<bool> kept_;      // of each column given: kept or dropped
  std::vector<double> scratch_;
  std::size_t rank_ = 0;  // the kept columns
};
