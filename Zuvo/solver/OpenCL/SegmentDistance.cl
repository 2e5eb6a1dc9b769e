// Closest points of two segments P(s) = (1 - s) P0 + s P1 and Q(t) = (1 - t) Q0 + t Q1, s and t in [0, 1], robust
// for parallel and degenerate segments: no step divides by the determinant of the two directions.

// The root of h(z) = h0 + slope z clamped to [0, 1].
Real ClampedRoot(Real slope, Real h0, Real h1)
{
    if (h0 < 0.0f)
    {
        if (h1 > 0.0f)
        {
            const Real root = -h0 / slope;
            return root > 1.0f ? 0.5f : root;
        }
        return 1.0f;
    }
    return 0.0f;
}

int ClassifyParameter(Real s)
{
    return s <= 0.0f ? -1 : (s >= 1.0f ? 1 : 0);
}

// A t coordinate computed by division, replaced by 0.5 when it falls outside [0, 1].
Real CheckedT(Real numerator, Real b)
{
    const Real t = numerator / b;
    return (t < 0.0f || t > 1.0f) ? 0.5f : t;
}

// The minimum on the edge an end point of the line dR/ds = 0 lies on.
float2 MinimumOnEdge(int edge, float2 end, Real c, Real G00, Real G01, Real G10, Real G11)
{
    if (edge == 0)
    {
        return (float2)(0.0f, ClampedRoot(c, G00, G01));
    }
    if (edge == 1)
    {
        return (float2)(1.0f, ClampedRoot(c, G10, G11));
    }
    return end;
}

DistanceQueryResult SegmentSegmentDistance(Vector3r p0, Vector3r p1, Vector3r q0, Vector3r q1)
{
    const Vector3r pDirection = p1 - p0;
    const Vector3r qDirection = q1 - q0;
    const Vector3r offset = p0 - q0;
    const Real a = dot(pDirection, pDirection);
    const Real b = dot(pDirection, qDirection);
    const Real c = dot(qDirection, qDirection);
    const Real d = dot(pDirection, offset);
    const Real e = dot(qDirection, offset);
    const Real F00 = d;
    const Real F10 = d + a;
    const Real F01 = d - b;
    const Real F11 = d + a - b;
    const Real G00 = -e;
    const Real G10 = -e - b;
    const Real G01 = -e + c;
    const Real G11 = -e - b + c;

    float2 parameters = (float2)(0.0f, 0.0f);
    if (a > 0.0f && c > 0.0f)
    {
        const Real s0 = ClampedRoot(a, F00, F10);
        const Real s1 = ClampedRoot(a, F01, F11);
        const int class0 = ClassifyParameter(s0);
        const int class1 = ClassifyParameter(s1);
        if (class0 == -1 && class1 == -1)
        {
            parameters = (float2)(0.0f, ClampedRoot(c, G00, G01));
        }
        else if (class0 == 1 && class1 == 1)
        {
            parameters = (float2)(1.0f, ClampedRoot(c, G10, G11));
        }
        else
        {
            int edge0;
            float2 end0;
            if (class0 < 0)
            {
                edge0 = 0;
                end0 = (float2)(0.0f, CheckedT(F00, b));
            }
            else if (class0 == 0)
            {
                edge0 = 2;
                end0 = (float2)(s0, 0.0f);
            }
            else
            {
                edge0 = 1;
                end0 = (float2)(1.0f, CheckedT(F10, b));
            }
            int edge1;
            float2 end1;
            if (class1 == 0)
            {
                edge1 = 3;
                end1 = (float2)(s1, 1.0f);
            }
            else if (edge0 == 0 || (edge0 == 2 && class1 > 0))
            {
                edge1 = 1;
                end1 = (float2)(1.0f, CheckedT(F10, b));
            }
            else
            {
                edge1 = 0;
                end1 = (float2)(0.0f, CheckedT(F00, b));
            }
            const Real delta = end1.y - end0.y;
            const Real h0 = delta * (-b * end0.x + c * end0.y - e);
            if (h0 >= 0.0f)
            {
                parameters = MinimumOnEdge(edge0, end0, c, G00, G01, G10, G11);
            }
            else
            {
                const Real h1 = delta * (-b * end1.x + c * end1.y - e);
                if (h1 <= 0.0f)
                {
                    parameters = MinimumOnEdge(edge1, end1, c, G00, G01, G10, G11);
                }
                else
                {
                    const Real z = clamp(h0 / (h0 - h1), 0.0f, 1.0f);
                    parameters = (1.0f - z) * end0 + z * end1;
                }
            }
        }
    }
    else if (a > 0.0f)
    {
        parameters = (float2)(ClampedRoot(a, F00, F10), 0.0f);
    }
    else if (c > 0.0f)
    {
        parameters = (float2)(0.0f, ClampedRoot(c, G00, G01));
    }

    DistanceQueryResult result;
    result.parameter[0] = parameters.x;
    result.parameter[1] = parameters.y;
    result.closest[0] = (1.0f - parameters.x) * p0 + parameters.x * p1;
    result.closest[1] = (1.0f - parameters.y) * q0 + parameters.y * q1;
    result.distance = length(result.closest[0] - result.closest[1]);
    return result;
}
