// Settings panel benchmarks (being written).
