// Shop benchmarks (being written).
