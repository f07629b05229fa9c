"""Draft drawings of the sample portraits (see compose.py)."""
