// The damped Gauss-Newton step of Levenberg-Marquardt, by Householder QR.
#include "numerics/LevenbergMarquardt.h"

#include "numerics/LeastSquares.h"

std::vector<double> DampedSolution(std::span<const double> residual, std::span<const std::vector<double>> columns) {
  std::vector<double> target(columns[0].size(), 0.0);
  for (std::size_t i = 0; i < residual.size(); ++i) target[i] = -residual[i];
  QrBasis basis(target, static_cast<int>(columns.size()));
  for (const std::vector<double>& column : columns) basis.Add(column);
  return basis.Betas();
}

std::vector<double> Padded(std::span<const double> v, std::size_t extra) {
  std::vector<double> padded(v.size() + extra, 0.0);
  std::copy(v.begin(), v.end(), padded.begin());
  return padded;
}
