// Principal components through Eigen's symmetric eigensolver.
#include "analysis/Components.h"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>

namespace {

// The relative difference within which two loadings' magnitudes tie.
constexpr double tieTolerance = 1e-9;

// Flips `vector` when `keep` is false.
void FlipUnless(bool keep, std::vector<double>& vector) {
  if (keep) return;
  for (double& value : vector) value = -value;
}

// The sign rule of the component at `index` (from 0) of `vector`: the value
// that must be positive for it to keep its sign, 0 leaving it.
double SignedMeasure(std::size_t index, const std::vector<double>& vector) {
  if (vector.empty()) return 0.0;
  if (index == 0) {
    double sum = 0.0;
    for (double value : vector) sum += value;
    return sum;
  }
  if (index == 1) return vector.back() - vector.front();
  if (index == 2) return vector[vector.size() / 2];
  // Magnitudes within rounding of each other tie, so that the eigensolver's
  // last bits do not choose between loadings that are equal by design.
  std::size_t largest = 0;
  for (std::size_t i = 1; i < vector.size(); ++i)
    if (std::abs(vector[i]) > std::abs(vector[largest]) * (1 + tieTolerance)) largest = i;
  return vector[largest];
}

}  // namespace

SampleRows ChangesOf(const SampleRows& rows, std::size_t step) {
  SampleRows changes;
  for (std::size_t k = step; k < rows.size(); ++k) {
    std::vector<double> change(rows[k].size());
    for (std::size_t j = 0; j < change.size(); ++j) change[j] = rows[k][j] - rows[k - step][j];
    changes.push_back(std::move(change));
  }
  return changes;
}

std::vector<double> MeanOf(const SampleRows& rows) {
  if (rows.empty()) return {};
  std::vector<double> mean(rows.front().size(), 0.0);
  for (const std::vector<double>& row : rows)
    for (std::size_t j = 0; j < mean.size(); ++j) mean[j] += row[j];
  for (double& value : mean) value /= static_cast<double>(rows.size());
  return mean;
}

SquareMatrix CovarianceOf(const SampleRows& rows) {
  const std::vector<double> mean = MeanOf(rows);
  const std::size_t k = mean.size();
  SquareMatrix covariance(k, std::vector<double>(k, 0.0));
  std::vector<double> centred(k);
  for (const std::vector<double>& row : rows) {
    for (std::size_t j = 0; j < k; ++j) centred[j] = row[j] - mean[j];
    for (std::size_t a = 0; a < k; ++a)
      for (std::size_t b = a; b < k; ++b) covariance[a][b] += centred[a] * centred[b];
  }
  const double divisor = static_cast<double>(rows.size()) - 1.0;
  for (std::size_t a = 0; a < k; ++a)
    for (std::size_t b = a; b < k; ++b) covariance[b][a] = covariance[a][b] /= divisor;
  return covariance;
}

Components ComponentsOf(const SquareMatrix& covariance) {
  const Eigen::Index k = static_cast<Eigen::Index>(covariance.size());
  Eigen::MatrixXd matrix(k, k);
  for (Eigen::Index a = 0; a < k; ++a)
    for (Eigen::Index b = 0; b < k; ++b)
      matrix(a, b) = covariance[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(matrix);
  Components components;
  // Eigen gives the eigenvalues in increasing order.
  for (Eigen::Index c = k; c-- > 0;) {
    const double eigenvalue = std::max(0.0, solver.eigenvalues()(c));
    components.eigenvalues.push_back(eigenvalue);
    std::vector<double> vector(static_cast<std::size_t>(k));
    for (Eigen::Index j = 0; j < k; ++j) vector[static_cast<std::size_t>(j)] = solver.eigenvectors()(j, c);
    components.loadings.push_back(std::move(vector));
    components.trace += eigenvalue;
  }
  SignLoadings(components.loadings);
  // Adding 0 turns a -0 into 0.
  for (std::vector<double>& vector : components.loadings)
    for (double& value : vector) value += 0.0;
  return components;
}

void SignLoadings(SquareMatrix& loadings) {
  for (std::size_t c = 0; c < loadings.size(); ++c) FlipUnless(SignedMeasure(c, loadings[c]) >= 0, loadings[c]);
}

double ExplainedShare(const Components& components, std::size_t component) {
  return components.eigenvalues[component] / components.trace;
}

double CumulativeShare(const Components& components, std::size_t component) {
  double sum = 0.0;
  for (std::size_t c = 0; c <= component; ++c) sum += components.eigenvalues[c];
  return sum / components.trace;
}

SampleRows ScoresOf(const SampleRows& rows, const std::vector<double>& mean, const SquareMatrix& loadings) {
  SampleRows scores;
  for (const std::vector<double>& row : rows) {
    std::vector<double> score(loadings.size(), 0.0);
    for (std::size_t c = 0; c < loadings.size(); ++c)
      for (std::size_t j = 0; j < row.size(); ++j) score[c] += (row[j] - mean[j]) * loadings[c][j];
    scores.push_back(std::move(score));
  }
  return scores;
}
