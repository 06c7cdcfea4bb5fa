"""Large pictures of the packaged cross-sell ads (see crosssellads.py)."""
from crosssellads import build_pages as build  # noqa: F401
