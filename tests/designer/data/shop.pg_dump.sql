--
-- PostgreSQL database dump
--

\restrict rXaLJExsPtKuHXTqW1qtx0RtJsxwRJHZ0aODbhWeYxsh4lR4vaynOoLLQVKI5W5

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- Name: Sales Dept; Type: SCHEMA; Schema: -; Owner: qvtest
--

CREATE SCHEMA "Sales Dept";


ALTER SCHEMA "Sales Dept" OWNER TO qvtest;

--
-- Name: make_table(); Type: FUNCTION; Schema: Sales Dept; Owner: qvtest
--

CREATE FUNCTION "Sales Dept".make_table() RETURNS void
    LANGUAGE plpgsql
    AS $$
BEGIN
  EXECUTE 'x'; -- CREATE TABLE not_a_table (id int);
END $$;


ALTER FUNCTION "Sales Dept".make_table() OWNER TO qvtest;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: Customer; Type: TABLE; Schema: Sales Dept; Owner: qvtest
--

CREATE TABLE "Sales Dept"."Customer" (
    id integer NOT NULL,
    code character varying(12) NOT NULL,
    name text DEFAULT 'nobody'::text NOT NULL,
    created timestamp with time zone DEFAULT now() NOT NULL,
    credit numeric(12,2) DEFAULT 0,
    CONSTRAINT "Customer_credit_check" CHECK ((credit >= (0)::numeric))
);


ALTER TABLE "Sales Dept"."Customer" OWNER TO qvtest;

--
-- Name: Customer_id_seq; Type: SEQUENCE; Schema: Sales Dept; Owner: qvtest
--

CREATE SEQUENCE "Sales Dept"."Customer_id_seq"
    AS integer
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1;


ALTER TABLE "Sales Dept"."Customer_id_seq" OWNER TO qvtest;

--
-- Name: Customer_id_seq; Type: SEQUENCE OWNED BY; Schema: Sales Dept; Owner: qvtest
--

ALTER SEQUENCE "Sales Dept"."Customer_id_seq" OWNED BY "Sales Dept"."Customer".id;


--
-- Name: orders; Type: TABLE; Schema: Sales Dept; Owner: qvtest
--

CREATE TABLE "Sales Dept".orders (
    id bigint NOT NULL,
    customer_id integer NOT NULL,
    "order" integer,
    placed date DEFAULT CURRENT_DATE
);


ALTER TABLE "Sales Dept".orders OWNER TO qvtest;

--
-- Name: orders_id_seq; Type: SEQUENCE; Schema: Sales Dept; Owner: qvtest
--

ALTER TABLE "Sales Dept".orders ALTER COLUMN id ADD GENERATED ALWAYS AS IDENTITY (
    SEQUENCE NAME "Sales Dept".orders_id_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: Customer id; Type: DEFAULT; Schema: Sales Dept; Owner: qvtest
--

ALTER TABLE ONLY "Sales Dept"."Customer" ALTER COLUMN id SET DEFAULT nextval('"Sales Dept"."Customer_id_seq"'::regclass);


--
-- Name: Customer Customer_code_key; Type: CONSTRAINT; Schema: Sales Dept; Owner: qvtest
--

ALTER TABLE ONLY "Sales Dept"."Customer"
    ADD CONSTRAINT "Customer_code_key" UNIQUE (code);


--
-- Name: Customer Customer_pkey; Type: CONSTRAINT; Schema: Sales Dept; Owner: qvtest
--

ALTER TABLE ONLY "Sales Dept"."Customer"
    ADD CONSTRAINT "Customer_pkey" PRIMARY KEY (id);


--
-- Name: orders orders_customer_id_order_key; Type: CONSTRAINT; Schema: Sales Dept; Owner: qvtest
--

ALTER TABLE ONLY "Sales Dept".orders
    ADD CONSTRAINT orders_customer_id_order_key UNIQUE (customer_id, "order");


--
-- Name: orders orders_pkey; Type: CONSTRAINT; Schema: Sales Dept; Owner: qvtest
--

ALTER TABLE ONLY "Sales Dept".orders
    ADD CONSTRAINT orders_pkey PRIMARY KEY (id);


--
-- Name: orders_placed_idx; Type: INDEX; Schema: Sales Dept; Owner: qvtest
--

CREATE INDEX orders_placed_idx ON "Sales Dept".orders USING btree (placed);


--
-- Name: orders orders_customer_id_fkey; Type: FK CONSTRAINT; Schema: Sales Dept; Owner: qvtest
--

ALTER TABLE ONLY "Sales Dept".orders
    ADD CONSTRAINT orders_customer_id_fkey FOREIGN KEY (customer_id) REFERENCES "Sales Dept"."Customer"(id) ON UPDATE RESTRICT ON DELETE CASCADE;


--
-- PostgreSQL database dump complete
--

\unrestrict rXaLJExsPtKuHXTqW1qtx0RtJsxwRJHZ0aODbhWeYxsh4lR4vaynOoLLQVKI5W5

