#pragma once
// Principal components of a sample of vectors (the yields of several terms
// on each day, or their changes): the sample covariance matrix, its
// eigenvalues and unit eigenvectors by Eigen's symmetric eigensolver, signed
// so that they read as level, slope and curvature, and the scores of each
// vector on them. No Qt.
#include <cstddef>
#include <vector>

// A sample: one row per observation, every row of the same length (one
// value per term, the terms in increasing order).
using SampleRows = std::vector<std::vector<double>>;

// A square matrix of doubles, row by row.
using SquareMatrix = std::vector<std::vector<double>>;

// The changes of `rows` between rows `step` apart: rows[k] - rows[k - step]
// for every k from `step` on, in order (none when there are no more than
// `step` rows). `step` at least 1.
SampleRows ChangesOf(const SampleRows& rows, std::size_t step);

// The mean of each column of `rows`; empty for no rows.
std::vector<double> MeanOf(const SampleRows& rows);

// The sample covariance matrix of `rows`: centred on their mean, divided by
// n - 1. Needs at least two rows.
SquareMatrix CovarianceOf(const SampleRows& rows);

// The principal components of a covariance matrix.
struct Components {
  std::vector<double> eigenvalues;  // largest first
  SquareMatrix loadings;            // loadings[c]: the unit eigenvector of eigenvalues[c], one value per term
  double trace = 0.0;               // the sum of the eigenvalues (the total variance)
};

// The eigenvalues and unit eigenvectors of the symmetric `covariance`
// (Eigen's SelfAdjointEigenSolver), largest first, each signed by
// SignLoadings. A covariance has no negative variance: an eigenvalue that
// the solver's rounding puts below 0 (of a singular matrix) is 0, and no
// loading is -0.
Components ComponentsOf(const SquareMatrix& covariance);

// Signs each of `loadings` (one per component, largest first; the terms in
// increasing order), flipping a vector whole: the first sums to a positive
// number; the second's loading at the longest term exceeds that at the
// shortest; the third's at the middle term (position floor(n / 2), from 0)
// is positive; each further one has its largest loading in magnitude (the
// first such where two tie within a relative 1e-9) positive. A vector that meets its rule with
// equality (a sum of 0, say) is left as it is.
void SignLoadings(SquareMatrix& loadings);

// The share of the total variance of each component: eigenvalue / trace.
double ExplainedShare(const Components& components, std::size_t component);

// The share of the total variance of the components up to `component`
// (from 0): the sum of their eigenvalues over the trace, so exactly 1 at
// the last.
double CumulativeShare(const Components& components, std::size_t component);

// The scores of `rows`: for each row, its difference from `mean` times each
// of `loadings` (a dot product), component by component.
SampleRows ScoresOf(const SampleRows& rows, const std::vector<double>& mean, const SquareMatrix& loadings);
