#pragma once
// Levenberg-Marquardt: the damped Gauss-Newton steps of a nonlinear least
// squares, and the descent that raises and lowers the damping. No Qt.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The least-squares solution x of [J; D] x ~ [-r; 0]: `columns` are those of
// J with the damping rows D below (all of one length, at least r's), r the
// `residual` (Householder QR, QrBasis).
std::vector<double> DampedSolution(std::span<const double> residual, std::span<const std::vector<double>> columns);

// `v` with `extra` zeros after it: a column of J with room for damping rows.
std::vector<double> Padded(std::span<const double> v, std::size_t extra);

// How a damped descent runs: the damping lambda it starts from, the least
// it is lowered to, the most times it is raised for one move, the most
// moves, and the move short enough to end on.
struct DampingPlan {
  double initial = 1e-3;
  double least = 1e-12;
  int mostRaises = 12;
  int mostMoves = 60;
  double shortMove = 1e-6;
};

// The bottom of the valley of `p` by Levenberg-Marquardt moves. A move
// takes `linearize(p)` once, then `step(linearization, p, root)` for the
// damping lambda (root = sqrt(lambda)), lambda raised fourfold until a step
// lowers `sse` (at most plan.mostRaises tries), then lowered fourfold (to
// plan.least at the lowest). The moves go on until one is shorter than
// plan.shortMove by `distance(from, to)`, none lowers sse, or
// plan.mostMoves. Point has a member `sse`, the sum minimised.
template <class Point, class Linearize, class Step, class Distance>
Point DampedDescent(Point p, Linearize&& linearize, Step&& step, Distance&& distance, const DampingPlan& plan) {
  double lambda = plan.initial;
  // One move from `from`; nothing when no try lowers sse.
  const auto move = [&](const Point& from) -> std::optional<Point> {
    const auto linearization = linearize(from);
    for (int attempt = 0; attempt < plan.mostRaises; ++attempt) {
      const Point next = step(linearization, from, std::sqrt(lambda));
      if (next.sse < from.sse) {
        lambda = std::max(lambda / 4, plan.least);
        return next;
      }
      lambda *= 4;
    }
    return std::nullopt;
  };
  for (int moves = 0; moves < plan.mostMoves; ++moves) {
    const std::optional<Point> next = move(p);
    if (!next) break;
    const bool small = distance(p, *next) < plan.shortMove;
    p = *next;
    if (small) break;
  }
  return p;
}
